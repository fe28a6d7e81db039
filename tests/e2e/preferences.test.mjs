// Reading preferences in the real window: the paragraph indent, and care mode turned on by
// its shortcut, kept across a restart, and left again with the earlier settings back.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { programFixture } from './lib/environment.mjs';
import { activateWindow, findWindow, newestProgramPid, waitUntil, xdotool } from './lib/x11.mjs';

const program = programFixture(before, after);
const doc = program.home.write('prefs.md', '# 偏好\n\n第一段正文，用来看首行缩进。\n\n第二段正文。\n');

const look = (session) =>
  session.execute(() => {
    const root = document.documentElement;
    const paragraph = document.querySelector('.reader-view--front .markdown-reader p');
    return {
      care: root.dataset.care,
      theme: root.dataset.colorTheme,
      rootFont: getComputedStyle(root).fontSize,
      indent: paragraph ? getComputedStyle(paragraph).textIndent : null,
      status: document.querySelector('.status-reading')?.textContent ?? '',
    };
  });

async function pressCareShortcut() {
  await activateWindow(await findWindow(newestProgramPid()));
  xdotool('key', 'ctrl+shift+h');
}

describe('reading preferences', () => {
  it('indents paragraphs by 2em, and care mode survives a restart and gives the earlier settings back', async () => {
    let plain;
    const first = await program.launch([doc]);
    try {
      // Care mode is settled near the end of the start, after the launch file is open.
      await first.waitFor(() => document.querySelector('.reader-view--front .markdown-reader p') && document.documentElement.dataset.care);
      plain = await look(first);
      assert.equal(plain.care, 'off');
      assert.equal(plain.rootFont, '15px');
      assert.equal(plain.indent, '30px');

      await pressCareShortcut();
      assert.ok(await waitUntil(async () => (await look(first)).care === 'on'), 'care mode turned on once');
      const caring = await look(first);
      assert.equal(caring.theme, 'high-contrast');
      assert.equal(caring.rootFont, '17px');
      assert.match(caring.status, /120%/);
    } finally {
      await first.close();
    }

    const second = await program.launch([]);
    try {
      await second.waitFor(() => document.querySelector('.reader-view--front .markdown-reader p'));
      assert.ok(await waitUntil(async () => (await look(second)).care === 'on'), 'care mode came back');
      await pressCareShortcut();
      assert.ok(await waitUntil(async () => (await look(second)).care === 'off'), 'care mode left');
      const back = await look(second);
      assert.equal(back.theme, plain.theme);
      assert.equal(back.rootFont, '15px');
      assert.equal(back.status, plain.status);
    } finally {
      await second.close();
    }
  });
});
