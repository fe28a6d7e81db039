// Reading in the real window with mouse and keyboard: the reader's own context menu, a tab
// changed on disk while it was behind, overlays that block what is behind them, and the keys
// that move through a document and between tabs. Real key presses and clicks through X.
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { chooseFileInDialog } from './lib/dialogs.mjs';
import { programFixture } from './lib/environment.mjs';
import { hostEvents, recordHostEvents } from './lib/shell_channel.mjs';
import { findWindow, geometry, newestProgramPid, visibleWindows, waitUntil, xdotool } from './lib/x11.mjs';

const program = programFixture(before, after);

const LONG = `# 长文档\n\n[一个链接](https://example.com/page)\n\n${Array.from(
  { length: 200 },
  (_, i) => `第 ${i + 1} 段，足够长的正文让文档可以滚动很多屏。`,
).join('\n\n')}\n\n## 结尾\n\n最后一段。\n`;
const first = program.home.write('first.md', LONG);
const second = program.home.write('second.md', '# 第二个\n\n原来的文字。\n');
const third = program.home.write('third.md', '# 第三个\n\n正文。\n');

async function mainWindow() {
  return findWindow(newestProgramPid(), 20000);
}

async function focused() {
  const id = await mainWindow();
  xdotool('windowactivate', '--sync', id);
  await sleep(250);
  return id;
}

async function keys(...names) {
  for (const name of names) {
    xdotool('key', name);
    await sleep(200);
  }
}

/** The screen point of an element's centre (or of a point inside it). */
async function screenPoint(session, selector, { dx = 0.5, dy = 0.5 } = {}) {
  const rect = await session.execute(
    (s) => {
      const box = document.querySelector(s).getBoundingClientRect();
      return { left: box.left, top: box.top, width: box.width, height: box.height };
    },
    selector,
  );
  const window = geometry(await mainWindow());
  return [Math.round(window.x + rect.left + rect.width * dx), Math.round(window.y + rect.top + rect.height * dy)];
}

async function clickAt([x, y], button = 1) {
  xdotool('mousemove', x, y);
  await sleep(150);
  xdotool('click', button);
  await sleep(250);
}

async function openDocuments(session, paths) {
  await session.execute((list) => {
    const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: list } });
    window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
  }, paths);
  await session.waitFor((last) => document.querySelector('.doc-tab.active')?.title === last, 15000, paths.at(-1));
}

// The session brings back the tabs the last program left; each test starts from its own,
// once the start sequence is over: the launch file in front and whole, nothing still opening.
async function onlyTheActiveTab(session, launchFile) {
  await session.waitFor(
    (launch) =>
      document.querySelector('.doc-tab.active')?.title === launch &&
      performance.getEntriesByName('lorvane:document-mounted').length > 0 &&
      document.querySelector('.reader-loading, .reader-opening') === null,
    15000,
    launchFile,
  );
  await session.execute(() => {
    for (const close of document.querySelectorAll('.doc-tab:not(.active) .doc-tab-close')) close.click();
  });
  await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 1);
}

const tabTitles = (session) =>
  session.execute(() => [...document.querySelectorAll('.doc-tab')].map((tab) => tab.title));
const activeTab = (session) => session.execute(() => document.querySelector('.doc-tab.active')?.title ?? null);
const scrollTop = (session) => session.execute(() => document.querySelector('.reader-scroll')?.scrollTop ?? -1);
const clipboard = () => execFileSync('xclip', ['-o', '-selection', 'clipboard']).toString();

describe('the context menu', () => {
  it("shows the reader's own menu on a right click, and nothing in it reloads the page", async () => {
    await program.withProgram([first], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader h1'));
      await session.execute(() => (window.__stillThisPage = true));
      await focused();
      const windowsBefore = visibleWindows().length;

      await clickAt(await screenPoint(session, '.reader-view--front p:nth-of-type(3)'), 3);
      await session.waitFor(() => document.querySelector('.doc-ctx-menu'));
      const labels = () =>
        session.execute(() => [...document.querySelectorAll('.doc-ctx-item')].map((item) => item.textContent.trim()));
      assert.deepEqual(await labels(), ['全选', '在文档中查找…']);
      // WebKit's own menu is a window of its own; none came.
      assert.equal(visibleWindows().length, windowsBefore);
      await keys('Escape');
      assert.equal(await session.execute(() => !!document.querySelector('.doc-ctx-menu')), false);

      // On a link: its address, copied.
      await clickAt(await screenPoint(session, '.reader-view--front a[href^="https"]'), 3);
      await session.waitFor(() => document.querySelector('.doc-ctx-menu'));
      assert.ok((await labels()).includes('复制链接地址'));
      await clickAt(await screenPoint(session, '.doc-ctx-item:nth-of-type(2)'));
      assert.ok(await waitUntil(() => clipboard() === 'https://example.com/page'));

      // 全选, then 复制 with the selection, then find.
      await clickAt(await screenPoint(session, '.reader-view--front h1'), 3);
      await session.waitFor(() => document.querySelector('.doc-ctx-menu'));
      await clickAt(await screenPoint(session, '.doc-ctx-item'));
      assert.match(await session.execute(() => window.getSelection().toString()), /第 200 段/);
      await clickAt(await screenPoint(session, '.reader-view--front h1'), 3);
      await session.waitFor(() => document.querySelector('.doc-ctx-menu'));
      assert.deepEqual(await labels(), ['复制', '全选', '在文档中查找…']);
      await clickAt(await screenPoint(session, '.doc-ctx-item'));
      assert.ok(await waitUntil(() => clipboard().includes('第 200 段')));
      await clickAt(await screenPoint(session, '.reader-view--front h1'), 3);
      await session.waitFor(() => document.querySelector('.doc-ctx-menu'));
      await clickAt(await screenPoint(session, '.doc-ctx-item:last-child'));
      await session.waitFor(() => document.querySelector('.find-bar'));

      assert.equal(await session.execute(() => window.__stillThisPage === true), true);
      assert.deepEqual(await tabTitles(session), [first]);
    });
  });
});

describe('a tab behind', () => {
  it('prompts when its file changed on disk while it was behind, and 重新加载 (F5) reads it after 稍后', async () => {
    await program.withProgram([second], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front h1'));
      await onlyTheActiveTab(session, second);
      await openDocuments(session, [third]);
      await session.waitFor((path) => document.querySelector('.doc-tab.active')?.title === path, 15000, third);
      writeFileSync(second, '# 第二个\n\n改过的文字，长了一些。\n');
      // The host watches only the tab in front; nothing is said while second.md is behind.
      await sleep(1500);
      assert.equal(await session.execute(() => !!document.querySelector('.doc-change-dialog')), false);

      await focused();
      await clickAt(await screenPoint(session, '.doc-tab:first-child .doc-tab-label'));
      await session.waitFor(() => document.querySelector('.doc-change-dialog'));
      assert.match(await session.execute(() => document.querySelector('.doc-change-name').textContent), /second\.md/);
      // 稍后: the old text stays.
      await session.click('.doc-change-btn:not(.doc-change-btn--primary)');
      assert.match(await session.execute(() => document.querySelector('.reader-view--front').textContent), /原来的文字/);
      await focused();
      await keys('F5');
      await session.waitFor(() => /改过的文字/.test(document.querySelector('.reader-view--front')?.textContent ?? ''));
    });
  });
});

describe('an overlay', () => {
  it('blocks the window menu and the keys behind it until Escape closes it', async () => {
    await program.withProgram([second], async (session) => {
      await onlyTheActiveTab(session, second);
      await openDocuments(session, [third]);
      await recordHostEvents(session);
      await session.click('.rail-about');
      await session.waitFor(() => document.querySelector('.about-dialog'));
      await focused();
      await keys('ctrl+w', 'ctrl+o', 'ctrl+Tab');
      // The window menu: a click on 文件 and the keys that would choose 关闭标签页.
      const file = await screenPoint(session, '.titlebar-menu', { dx: 0.05 });
      await clickAt(file);
      await keys('Up', 'Up', 'Return', 'alt+f', 'Up', 'Up', 'Return');
      await sleep(500);
      assert.deepEqual(await tabTitles(session), [second, third]);
      assert.equal(await activeTab(session), third);
      assert.deepEqual(await hostEvents(session, 'menu-command'), []);
      assert.equal(visibleWindows().filter((id) => {
        try {
          return execFileSync('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE']).toString().includes('_DIALOG');
        } catch {
          return false;
        }
      }).length, 0, 'no file dialog');
      assert.equal(await session.execute(() => !!document.querySelector('.about-dialog')), true);

      await keys('Escape');
      await session.waitFor(() => !document.querySelector('.about-dialog'));
      await keys('ctrl+w');
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 1);
    });
  });
});

describe('the keyboard', () => {
  it('scrolls a document opened with Ctrl+O at once, and moves through it and between tabs', async () => {
    await program.withProgram([second], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front h1'));
      await onlyTheActiveTab(session, second);
      await focused();
      await keys('ctrl+o');
      await chooseFileInDialog(first);
      await session.waitFor((path) => document.querySelector('.doc-tab.active')?.title === path, 15000, first);
      await session.waitFor(() => document.querySelectorAll('.reader-view--front p').length > 100);
      await focused();
      assert.equal(await scrollTop(session), 0);
      await keys('Page_Down');
      assert.ok(await waitUntil(async () => (await scrollTop(session)) > 100), 'PageDown scrolled');
      await keys('ctrl+End');
      assert.ok(
        await waitUntil(() =>
          session.execute(() => {
            const s = document.querySelector('.reader-scroll');
            return s.scrollTop + s.clientHeight >= s.scrollHeight - 2;
          }),
        ),
        'Ctrl+End reached the end',
      );
      await keys('ctrl+Home');
      assert.ok(await waitUntil(async () => (await scrollTop(session)) === 0), 'Ctrl+Home went back');

      await openDocuments(session, [third]);
      assert.deepEqual(await tabTitles(session), [second, first, third]);
      await keys('ctrl+Tab');
      assert.ok(await waitUntil(async () => (await activeTab(session)) === second));
      await keys('ctrl+shift+Tab');
      assert.ok(await waitUntil(async () => (await activeTab(session)) === third));
      await keys('ctrl+Prior');
      assert.ok(await waitUntil(async () => (await activeTab(session)) === first));
      await keys('ctrl+Next');
      assert.ok(await waitUntil(async () => (await activeTab(session)) === third));

      // A middle click on a tab closes it.
      await clickAt(await screenPoint(session, '.doc-tab:first-child .doc-tab-label'), 2);
      assert.ok(await waitUntil(async () => (await tabTitles(session)).length === 2));
      assert.deepEqual(await tabTitles(session), [first, third]);
    });
  });
});
