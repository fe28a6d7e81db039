// Links between documents in the real window: a relative link with a Chinese, percent-encoded
// fragment opens its document in a tab at that heading, the status bar names a hovered link's
// target, Alt+Left goes back to the first document at its earlier place and Alt+Right forward
// again; a link to a missing document shows the read error.
import path from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { programFixture } from './lib/environment.mjs';

const fixture = programFixture(before, after);
const ALT = '\uE00A';
const LEFT = '\uE012';
const RIGHT = '\uE014';

const filler = (label, count) =>
  Array.from(
    { length: count },
    (_, i) => `${label}第 ${i} 段，用来把页面撑长。Some words to fill the line.`,
  ).join('\n\n');

function writeDocuments(home) {
  const first = home.write(
    '起点.md',
    `# 起点\n\n${filler('起点', 60)}\n\n去看[说明的安装一节](%E5%AD%90%E7%9B%AE%E5%BD%95/%E8%AF%B4%E6%98%8E.md#%E5%AE%89%E8%A3%85)，` +
      `或者[不存在的文档](gone.md)。\n\n${filler('结尾', 40)}\n`,
  );
  home.write(
    '子目录/说明.md',
    `# 说明\n\n${filler('说明', 80)}\n\n## 安装\n\n安装的步骤。\n\n${filler('后记', 40)}\n`,
  );
  return first;
}

// Headings keep a margin above them when scrolled to (the reader's scroll-margin-top, 56px).
function frontState() {
  const scroller = document.querySelector('.reader-scroll');
  const heading = document.querySelector('.reader-view--front h2[id="安装"]');
  return {
    title: document.querySelector('.reader-view--front h1')?.textContent ?? '',
    scrollTop: scroller ? Math.round(scroller.scrollTop) : -1,
    headingOffset:
      heading && scroller
        ? Math.round(heading.getBoundingClientRect().top - scroller.getBoundingClientRect().top)
        : null,
    status: document.querySelector('.status-path-text')?.textContent ?? '',
    error: document.querySelector('.error')?.textContent ?? '',
  };
}

/** Waits until the front state meets `condition` (a page expression over `state` and `arg`). */
function waitForState(session, condition, arg = null) {
  return session
    .waitFor(
      `const state = (${frontState})(); const arg = arguments[0]; return (${condition}) ? state : null;`,
      15000,
      arg,
    )
    .catch(async (error) => {
      throw new Error(
        `${error.message.slice(0, 200)}; state ${JSON.stringify(await session.execute(frontState))}`,
      );
    });
}

async function keys(session, ...chord) {
  const down = chord.map((value) => ({ type: 'keyDown', value }));
  const up = [...chord].reverse().map((value) => ({ type: 'keyUp', value }));
  await session.cmd('POST', '/actions', {
    actions: [{ type: 'key', id: 'keyboard', actions: [...down, ...up] }],
  });
}

async function hover(session, css) {
  const { x, y } = await session.execute((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return {
      x: Math.round(box.left + box.width / 2),
      y: Math.round(box.top + box.height / 2),
    };
  }, css);
  await session.cmd('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x, y }],
      },
    ],
  });
}

describe('links between documents', () => {
  it('open a tab at a Chinese fragment, go back to the earlier place and forward again', async () => {
    const first = writeDocuments(fixture.home);
    await fixture.withProgram([first], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front a[href*="gone.md"]') !== null);
      const link = '.reader-view--front a[href^="%E5%AD%90"]';
      await session.execute((css) => document.querySelector(css).scrollIntoView({ block: 'center' }), link);
      const place = await session.waitFor(() => {
        const top = Math.round(document.querySelector('.reader-scroll').scrollTop);
        return top > 0 ? top : null;
      });

      await hover(session, link);
      const hovered = await session.waitFor(() => {
        const text = document.querySelector('.status-path-text')?.textContent ?? '';
        return text.endsWith('说明.md') ? text : null;
      });
      assert.ok(hovered.includes('子目录'), hovered);

      await session.click(link);
      const atHeading =
        "state.title === '说明' && state.headingOffset !== null && Math.abs(state.headingOffset - 56) < 8";
      const opened = await waitForState(session, atHeading);
      assert.equal(opened.error, '');

      await keys(session, ALT, LEFT);
      await waitForState(session, "state.title === '起点' && Math.abs(state.scrollTop - arg) <= 1", place);

      await keys(session, ALT, RIGHT);
      await waitForState(session, atHeading);
    });
  });

  it('show the read error for a missing document and stay where they are', async () => {
    const first = writeDocuments(fixture.home);
    await fixture.withProgram([first], async (session) => {
      // The document comes back at the place the last test left it, shown once it is there.
      await session.waitFor(() => {
        const link = document.querySelector('.reader-view--front a[href="gone.md"]');
        return link !== null && getComputedStyle(link).visibility === 'visible';
      });
      const before = await session.url();
      await session.click('.reader-view--front a[href="gone.md"]');
      const state = await session.waitFor(() => {
        const text = document.querySelector('.error')?.textContent ?? '';
        return text !== ''
          ? {
              text,
              title: document.querySelector('.reader-view--front h1')?.textContent,
            }
          : null;
      });
      assert.equal(state.title, '起点');
      assert.equal(await session.url(), before);
    });
  });
});
