// The workspace search panel in the real window, against a real folder: a search across three
// files (one saved in GBK) whose hit opens its document at the selected match, and a new query
// that takes the place of the one before.
import path from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { programFixture } from './lib/environment.mjs';
import { chooseFileInDialog } from './lib/dialogs.mjs';
import { hostEvents, recordHostEvents } from './lib/shell_channel.mjs';
import { waitUntil, xdotool } from './lib/x11.mjs';

// "# 编码测试\n\n这是一份 GBK 文档，用于编码检查。\n" in GBK.
const GBK_DOC = Buffer.from(
  '2320b1e0c2ebb2e2cad40a0ad5e2cac7d2bbb7dd2047424b20cec4b5b5a3acd3c3d3dab1e0c2ebbcecb2e9a1a30a',
  'hex',
);

/** A long document whose one hit for "zephyrine" lies far below the first screen. */
function longDocument() {
  const parts = ['# Long notes\n'];
  for (let i = 1; i <= 60; i++) {
    parts.push(`## Part ${i}\n\nSome ordinary text of part ${i}, with nothing to find in it.\n`);
    if (i === 45) parts.push('The zephyrine layout is described here.\n');
  }
  return parts.join('\n');
}

const typeQuery = (session, text) =>
  session.execute((value) => {
    const input = document.querySelector('.ws-search-input');
    input.value = value;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    return true;
  }, text);

const panelState = (session) =>
  session.execute(() => ({
    summary: document.querySelector('.ws-search-summary')?.textContent ?? '',
    files: [...document.querySelectorAll('.ws-search-file')].map((file) => ({
      name: file.querySelector('.ws-search-file-name').textContent,
      folder: file.querySelector('.ws-search-file-folder').textContent,
      hits: [...file.querySelectorAll('.ws-search-hit')].map((hit) => ({
        line: hit.querySelector('.ws-search-hit-line').textContent,
        mark: hit.querySelector('mark').textContent,
      })),
    })),
  }));

async function waitForPanel(session, test, what) {
  let state;
  const ok = await waitUntil(async () => test((state = await panelState(session))), 15000);
  assert.ok(ok, `${what}; the panel shows ${JSON.stringify(state)}`);
  return state;
}

const clickHit = (session, fileName) =>
  session.execute((name) => {
    const file = [...document.querySelectorAll('.ws-search-file')].find(
      (f) => f.querySelector('.ws-search-file-name').textContent === name,
    );
    file.querySelector('.ws-search-hit').click();
    return true;
  }, fileName);

/** The page's selection, and whether it lies inside the reader's visible part. */
const selectionState = (session) =>
  session.execute(() => {
    const selection = window.getSelection();
    if (!selection || selection.rangeCount === 0) return null;
    const range = selection.getRangeAt(0);
    const box = range.getBoundingClientRect();
    const view = document.querySelector('.reader-scroll').getBoundingClientRect();
    return {
      text: selection.toString(),
      inFrontView: document.querySelector('.reader-view--front').contains(range.startContainer),
      visible: box.height > 0 && box.top >= view.top && box.bottom <= view.bottom,
      scrolled: document.querySelector('.reader-scroll').scrollTop,
    };
  });

describe('workspace search', () => {
  const program = programFixture(before, after);
  const { home } = program;
  const root = path.join(home.docs, 'notes');
  home.write('notes/readme.md', '# Readme\n\n编码 is mentioned here once, with the zephyrine word too.\n');
  home.write('notes/legacy/gbk.md', GBK_DOC);
  home.write('notes/long.md', longDocument());

  it('finds words in every file, the GBK one by its Chinese text, and a hit opens its document at the match', async () => {
    await program.withProgram([], async (session) => {
      await recordHostEvents(session);
      xdotool('key', 'ctrl+shift+o');
      await chooseFileInDialog(root);
      await session.waitFor(() => document.querySelectorAll('.ws-row-btn').length >= 3);

      xdotool('key', 'ctrl+shift+f');
      await session.waitFor(() => document.activeElement?.classList.contains('ws-search-input'));
      await typeQuery(session, '编码');
      const found = await waitForPanel(
        session,
        (s) => s.summary === '3 个结果，2 个文件',
        'three hits in two files',
      );
      const byName = Object.fromEntries(found.files.map((f) => [f.name, f]));
      assert.deepEqual(byName['gbk.md'], {
        name: 'gbk.md',
        folder: 'notes/legacy',
        hits: [
          { line: '1', mark: '编码' },
          { line: '3', mark: '编码' },
        ],
      });
      assert.deepEqual(byName['readme.md'].hits, [{ line: '3', mark: '编码' }]);

      // The second hit of the GBK document: its own occurrence is selected, not the first.
      await session.execute(() => {
        const file = [...document.querySelectorAll('.ws-search-file')].find(
          (f) => f.querySelector('.ws-search-file-name').textContent === 'gbk.md',
        );
        file.querySelectorAll('.ws-search-hit')[1].click();
        return true;
      });
      await session.waitFor(() => window.getSelection()?.toString() === '编码');
      const gbkSelection = await session.execute(() => {
        const range = window.getSelection().getRangeAt(0);
        return range.startContainer.parentElement.closest('p')?.textContent ?? '';
      });
      assert.equal(gbkSelection, '这是一份 GBK 文档，用于编码检查。');

      // A hit far down a long document scrolls it there.
      await typeQuery(session, 'ZEPHYRINE');
      await waitForPanel(session, (s) => s.summary === '2 个结果，2 个文件', 'two files name it');
      await clickHit(session, 'long.md');
      let selection;
      const shown = await waitUntil(async () => {
        selection = await selectionState(session);
        return selection?.text === 'zephyrine' && selection.inFrontView && selection.visible;
      }, 15000);
      assert.ok(shown, `the match is selected in view: ${JSON.stringify(selection)}`);
      assert.ok(selection.scrolled > 200, `the document scrolled down to it: ${selection.scrolled}`);

      // Escape goes back to the document.
      await session.execute(() => {
        document.querySelector('.ws-search-input').focus();
        return true;
      });
      xdotool('key', 'Escape');
      await session.waitFor(() => document.activeElement?.classList.contains('reader-scroll'));
    });
  });

  it('a new query takes the place of the one before, whose results stop', async () => {
    await program.withProgram([], async (session) => {
      await recordHostEvents(session);
      // The root and the panel come back with the session.
      await session.waitFor(() => document.querySelector('.ws-search-input') !== null);
      await typeQuery(session, 'ordinary');
      await waitForPanel(session, (s) => s.summary.startsWith('60 个结果'), 'the first query finds its hits');
      await typeQuery(session, 'nothing-like-this');
      await waitForPanel(session, (s) => s.summary === '未找到结果', 'the second query replaces them');
      const events = (await hostEvents(session, 'workspace-search-results')).map((e) => e.payload);
      const ids = [...new Set(events.map((e) => e.searchId))];
      assert.equal(ids.length, 2, `two searches: ${JSON.stringify(ids)}`);
      // Each search ends with one done event, and nothing of the first comes after the second began.
      for (const id of ids) {
        const own = events.filter((e) => e.searchId === id);
        assert.equal(own.filter((e) => e.done).length, 1, `one done event for ${id}`);
        assert.equal(own.at(-1).done, true);
      }
      const secondStart = events.findIndex((e) => e.searchId === ids[1]);
      assert.ok(events.slice(secondStart).every((e) => e.searchId === ids[1]));
      const state = await panelState(session);
      assert.deepEqual(state.files, []);
    });
  });
});
