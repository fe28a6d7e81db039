// The reader's root in the real window, driven as a person would: documents opened from the
// command line, the open dialog and a real drag; tabs closed with the mouse; the window
// closed with its caption button and started again; the title bar and the panel handles.
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { programFixture } from './lib/environment.mjs';
import { chooseFileInDialog } from './lib/dialogs.mjs';
import { dragFilesOnto } from './lib/dnd.mjs';
import { findWindow, newestProgramPid, geometry, waitForWindowGone, waitUntil, xdotool } from './lib/x11.mjs';

const program = programFixture(before, after);
const { home } = program;

const outline = (title) => `# ${title}\n\n## 第一节\n\n正文。\n\n## 第二节\n\nMore text.\n`;
const first = home.write('first.md', outline('First'));
const second = home.write('second.md', outline('Second'));
const third = home.write('第 三 篇.md', outline('第三篇'));
const paper = home.write('paper.pdf', '%PDF-1.4\n');
const folder = path.join(home.docs, 'a folder');
mkdirSync(folder, { recursive: true });

/** The page's view of its tabs: paths in order and the active one. */
function tabState(session) {
  return session.execute(() => ({
    paths: [...document.querySelectorAll('.doc-tab')].map((tab) => tab.title),
    active: document.querySelector('.doc-tab.active')?.title ?? null,
  }));
}

async function waitForTabs(session, expected, active) {
  let last;
  const ok = await waitUntil(async () => {
    last = await tabState(session);
    return JSON.stringify(last.paths) === JSON.stringify(expected) && (active === undefined || last.active === active);
  }, 15000);
  assert.ok(ok, `tabs ${JSON.stringify(last)}, wanted ${JSON.stringify({ expected, active })}`);
}

/** The screen point at the centre of the element `css` (or of its `index`-th match). */
async function screenPoint(session, windowId, css, index = 0) {
  const rect = await session.execute(
    (selector, i) => {
      const r = document.querySelectorAll(selector)[i].getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    },
    css,
    index,
  );
  const at = geometry(windowId);
  return { x: Math.round(at.x + rect.x), y: Math.round(at.y + rect.y) };
}

async function clickOn(session, windowId, css, { index = 0, button = 1, repeat = 1 } = {}) {
  const { x, y } = await screenPoint(session, windowId, css, index);
  xdotool('mousemove', x, y);
  await sleep(120);
  xdotool('click', '--repeat', repeat, '--delay', 80, button);
}

/** Presses on the element, moves by dx in steps, and releases at the end (possibly outside). */
async function dragBy(session, windowId, css, dx) {
  const { x, y } = await screenPoint(session, windowId, css);
  xdotool('mousemove', x, y);
  await sleep(120);
  xdotool('mousedown', 1);
  await sleep(120);
  for (let i = 1; i <= 10; i++) {
    xdotool('mousemove', Math.max(0, Math.round(x + (dx * i) / 10)), y);
    await sleep(40);
  }
  await sleep(150);
  xdotool('mouseup', 1);
}

const panelWidths = (session) =>
  session.execute(() =>
    Object.fromEntries([...document.querySelectorAll('.side-panel')].map((p) => [p.getAttribute('aria-label'), p.getBoundingClientRect().width])),
  );

/** Waits until the named panels have the widths given. */
async function widthsBecome(session, expected) {
  const matches = async () => {
    const widths = await panelWidths(session);
    return Object.entries(expected).every(([name, width]) => widths[name] === width);
  };
  assert.ok(await waitUntil(matches), `panel widths ${JSON.stringify(expected)}`);
}

/** Waits until the stored session satisfies `check`. */
async function sessionBecomes(session, check) {
  const stored = async () => JSON.parse(await session.execute(() => localStorage.getItem('lorvane.session.v1')));
  assert.ok(await waitUntil(async () => check(await stored())), 'the session is stored');
}

describe('tabs', () => {
  it('opens documents from the command line, the open dialog and a real drop, and closes them with the mouse', async () => {
    const session = await program.launch([first]);
    try {
      const windowId = await findWindow(newestProgramPid());
      await waitForTabs(session, [first], first);

      await clickOn(session, windowId, '.rail-btn[title="打开 Markdown…"]');
      await chooseFileInDialog(second);
      await waitForTabs(session, [first, second], second);

      await dragFilesOnto(windowId, [third]);
      await waitForTabs(session, [first, second, third], third);
      assert.equal(await session.execute(() => document.querySelector('.reader-view--front .markdown-reader h1')?.textContent), '第三篇');

      // A folder goes to the workspace; a file of another type is refused with a message.
      await dragFilesOnto(windowId, [folder, paper]);
      assert.ok(
        await waitUntil(async () => (await session.execute(() => document.querySelector('.error')?.textContent)) ===
          '不支持拖入该类型文件：paper.pdf（仅 .md / .markdown / .txt）'),
        'the refusal shows',
      );
      await waitForTabs(session, [first, second, third], third);

      await clickOn(session, windowId, '.doc-tab-close', { index: 1 });
      await waitForTabs(session, [first, third], third);

      await clickOn(session, windowId, '.doc-tab', { index: 0, button: 3 });
      await waitForTabs(session, [first, third], first);
      const items = await session.execute(() =>
        [...document.querySelectorAll('.tab-ctx-menu button')].map((b) => [b.textContent.trim(), b.disabled]),
      );
      assert.deepEqual(items, [['关闭当前', false], ['关闭之前', true], ['关闭之后', false], ['关闭其他', false]]);
      // A disabled item does nothing and leaves the menu open.
      await clickOn(session, windowId, '.tab-ctx-menu button', { index: 1 });
      await waitForTabs(session, [first, third], first);
      await clickOn(session, windowId, '.tab-ctx-menu button', { index: 3 });
      await waitForTabs(session, [first], first);
      assert.equal(await session.execute(() => document.querySelector('.tab-ctx-menu')), null);
    } finally {
      await session.close();
    }
  });
});

describe('the session', () => {
  it('comes back after the caption button closed the window, without a file deleted meanwhile', async () => {
    const session = await program.launch([first]);
    let windowId;
    try {
      windowId = await findWindow(newestProgramPid());
      await dragFilesOnto(windowId, [second, third]);
      await waitForTabs(session, [first, second, third], third);
      await clickOn(session, windowId, '.side-panel[aria-label="工作区"] .side-panel-hide');
      await dragBy(session, windowId, '.side-panel[aria-label="目录"] .side-panel-resize', 60);
      await widthsBecome(session, { 目录: 280 });
      assert.deepEqual(await panelWidths(session), { 目录: 280 });
      // The session timer has written the tab in front, so only the close request writes again.
      await sessionBecomes(session, (stored) => stored?.activeTabPath === third && stored.fileTree === false);

      // The tab is chosen just before the close, well inside the session timer's 400 ms: only
      // the write on the close request can keep it.
      const tab = await screenPoint(session, windowId, '.doc-tab', 1);
      const close = await screenPoint(session, windowId, '.caption-btn[title="关闭"]');
      xdotool('mousemove', tab.x, tab.y, 'click', 1, 'sleep', '0.05', 'mousemove', close.x, close.y, 'click', 1);
      await waitForWindowGone(windowId);
    } finally {
      await session.close();
    }

    rmSync(third);
    const again = await program.launch([]);
    try {
      await waitForTabs(again, [first, second], second);
      assert.deepEqual(await panelWidths(again), { 目录: 280 });
      // The folder dropped earlier is a workspace root; its hidden panel is offered on the rail.
      assert.ok(
        await again.waitFor(() => document.querySelector('.rail-panel-tab[title="展开工作区"]') !== null),
        'the rail offers the hidden workspace',
      );
      const recent = JSON.parse(await again.execute(() => localStorage.getItem('lorvane.recentFiles')));
      assert.deepEqual(recent.slice(0, 2), [second, first]);
      assert.equal(await again.execute(() => document.querySelector('.error')), null);
    } finally {
      await again.close();
    }
  });
});

describe('window chrome', () => {
  it('stops a panel at its limits, ends a drag released outside the window, and maximises on a double click', async () => {
    const session = await program.launch([first]);
    try {
      const windowId = await findWindow(newestProgramPid());
      // Restored tabs open before the launch file: act once it is in front with its outline.
      await session.waitFor(
        (path) =>
          document.querySelector('.doc-tab.active')?.title === path &&
          document.querySelector('.reader-loading, .reader-opening') === null &&
          document.querySelector('.side-panel[aria-label="目录"] .toc-link') !== null,
        15000,
        first,
      );
      await dragBy(session, windowId, '.side-panel[aria-label="目录"] .side-panel-resize', -600);
      await widthsBecome(session, { 目录: 140 });

      // Released far to the right of the window: the handle keeps the pointer until then.
      const { width } = geometry(windowId);
      await dragBy(session, windowId, '.side-panel[aria-label="目录"] .side-panel-resize', width);
      await widthsBecome(session, { 目录: 480 });
      assert.equal(await session.execute(() => document.body.classList.contains('lorvane-panel-resizing')), false);
      const inside = await screenPoint(session, windowId, '.main-column');
      xdotool('mousemove', inside.x, inside.y);
      // The pointer moving on changes nothing: nothing to wait for but time.
      await sleep(200);
      assert.equal((await panelWidths(session))['目录'], 480);
      const stored = JSON.parse(await session.execute(() => localStorage.getItem('lorvane.panelPrefs')));
      assert.equal(stored.tocWidth, 480);

      const middle = () => session.execute(() => document.querySelectorAll('.caption-btn')[1].getAttribute('aria-label'));
      assert.equal(await middle(), '最大化');
      await clickOn(session, windowId, '.titlebar-drag', { repeat: 2 });
      assert.ok(await waitUntil(async () => (await middle()) === '向下还原', 5000), 'the middle button reads 向下还原');
    } finally {
      await session.close();
    }
  });
});
