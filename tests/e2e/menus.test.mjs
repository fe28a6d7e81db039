// The window menu and the keyboard in the real window: the menu bar the shell builds is driven
// with real key presses (its mnemonics and arrow keys), never through a page call; every
// shortcut of the key map runs its command once, and never through the shell as well.
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { cancelDialog, findDialog } from './lib/dialogs.mjs';
import { programFixture } from './lib/environment.mjs';
import { hostEvents, recordHostEvents, shellCall, waitForHostEvent } from './lib/shell_channel.mjs';
import { activateWindow, visibleWindows, waitUntil, xdotool } from './lib/x11.mjs';

const program = programFixture(before, after);

const SAMPLE = '# 菜单\n\n正文。\n\n## 第二节\n\n```js\nconst a = 1;\n```\n\n| a | b |\n|---|---|\n| 1 | 2 |\n';
const first = program.home.write('first.md', SAMPLE);
const second = program.home.write('second.md', '# 第二个\n\n正文。\n');
const third = program.home.write('third.md', '# 第三个\n\n正文。\n');

// The program's main window on this test's own display (by its title, "文件名 — Lorvane" or
// "Lorvane", which dialogs do not share); a process lookup could find another display's
// program.
async function mainWindow() {
  for (let i = 0; i < 100; i++) {
    try {
      const ids = xdotool('search', '--onlyvisible', '--name', 'Lorvane$').split('\n').filter(Boolean);
      if (ids.length) return ids.at(-1);
    } catch {
      // not mapped yet
    }
    await sleep(100);
  }
  throw new Error('no main window');
}

async function focusWindow() {
  const id = await mainWindow();
  await activateWindow(id);
  return id;
}

/** Waits until `check` holds for what the page shows. */
async function until(session, check, message) {
  assert.ok(await waitUntil(async () => check(await look(session))), message);
}

/**
 * Real key presses, one after another. The shell's menus show nothing the test can ask for,
 * so the presses are paced to give a menu time to open before the next one.
 */
async function keys(...names) {
  for (const name of names) {
    xdotool('key', name);
    await sleep(250);
  }
}

const tabLabels = (session) =>
  session.execute(() => [...document.querySelectorAll('.doc-tab')].map((tab) => tab.title));
const activeTab = (session) => session.execute(() => document.querySelector('.doc-tab.active')?.title ?? null);

const look = (session) =>
  session.execute(() => ({
    theme: document.documentElement.dataset.colorTheme,
    care: document.documentElement.dataset.care,
    status: document.querySelector('.status-reading')?.textContent ?? '',
    error: document.querySelector('.error')?.textContent ?? '',
    findOpen: !!document.querySelector('.find-bar'),
    toc: !!document.querySelector('.side-panel[aria-label="目录"]'),
    tabs: document.querySelectorAll('.doc-tab').length,
  }));

async function checkedInNativeMenu(session) {
  const answer = await shellCall(session, 'menu.checked_items');
  assert.ok(answer.ok, answer.error);
  return answer.value;
}

async function checkedInPageMenu(session) {
  await session.click('.rail-hamburger');
  await session.waitFor(() => document.querySelector('.app-menu'));
  const checked = await session.execute(() =>
    [...document.querySelectorAll('.app-menu .menu-item[aria-checked="true"]')].map(
      (item) => item.querySelector('.menu-item-label').textContent,
    ),
  );
  await session.click('.rail-hamburger');
  return checked;
}

// Opens documents as a drop onto the window does, once the page takes drops.
async function openDocuments(session, paths) {
  for (let attempt = 0; attempt < 30; attempt++) {
    if ((await tabLabels(session)).length >= paths.length) return;
    await session.execute((list) => {
      const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: list } });
      window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
    }, paths);
    await sleep(1000);
  }
  throw new Error('the documents did not open');
}

describe('the window menu', () => {
  it('lists the recent files under 最近打开 and opens the one chosen there', async () => {
    // Two runs leave second.md and first.md as the recent files, newest first.
    await program.withProgram([first], async (session) => {
      await session.waitFor(() => document.querySelector('.doc-tab'));
      // The next run restores this tab from the stored session: leave once it is stored.
      await session.waitFor(
        (wanted) => JSON.parse(localStorage.getItem('lorvane.session.v1') ?? 'null')?.tabPaths?.includes(wanted),
        15000,
        first,
      );
    });
    await program.withProgram([second], async (session) => {
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 2);
      await recordHostEvents(session);
      await focusWindow();
      // No tab left: the recent entry opens a tab of its own.
      await keys('ctrl+w', 'ctrl+w');
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 0);

      // 文件 → (打开, 添加文件夹; 重新加载 is disabled with no tab) → 最近打开 → the second entry.
      await keys('alt+f', 'Down', 'Down', 'Right', 'Down', 'Return');
      const chosen = await waitForHostEvent(session, 'menu-command');
      assert.equal(chosen.payload.id, 'recent-1');
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 1);
      assert.equal(await activeTab(session), first);

      // The menu was rebuilt with first.md in front; its first entry is now first.md itself,
      // and its second second.md. With a tab open, 重新加载 takes a step of its own.
      await keys('alt+f', 'Down', 'Down', 'Down', 'Right', 'Down', 'Return');
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 2);
      assert.deepEqual(await tabLabels(session), [first, second]);
      assert.equal(await activeTab(session), second);
    });
  });

  it('marks a theme chosen there in both menus, and choosing forest ends care mode', async () => {
    await program.withProgram([first], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader') && document.documentElement.dataset.care);
      await recordHostEvents(session);
      await focusWindow();
      const before = await look(session);
      assert.equal(before.care, 'off');

      await keys('ctrl+shift+h');
      await session.waitFor(() => document.documentElement.dataset.care === 'on');
      assert.ok((await checkedInNativeMenu(session)).includes('view-care-mode'));
      assert.ok((await checkedInNativeMenu(session)).includes('color-theme-high-contrast'));

      // 查看: 文件树, 目录, 在工作区中搜索, (one disabled), 放大, 缩小, 实际大小, 行宽, 主题 → the sixth theme.
      await focusWindow();
      await keys('alt+v', ...Array(7).fill('Down'), 'Right', ...Array(5).fill('Down'), 'Return');
      const chosen = await waitForHostEvent(session, 'menu-command');
      assert.equal(chosen.payload.id, 'color-theme-forest');
      await session.waitFor(() => document.documentElement.dataset.colorTheme === 'forest');
      const after = await look(session);
      assert.equal(after.care, 'off', 'choosing forest ended care mode');
      assert.equal(after.status, before.status, 'the width and zoom from before care mode are back');
      const native = await checkedInNativeMenu(session);
      assert.ok(native.includes('color-theme-forest'));
      assert.ok(!native.includes('color-theme-high-contrast'));
      assert.ok(!native.includes('view-care-mode'));
      const inPage = await checkedInPageMenu(session);
      assert.ok(inPage.includes('墨绿书房'));
      assert.ok(!inPage.includes('关怀模式'));

      // Care mode from the window menu's own check item, then left by its key: forest is back.
      await focusWindow();
      await keys('alt+v', ...Array(8).fill('Down'), 'Return');
      await session.waitFor(() => document.documentElement.dataset.care === 'on');
      assert.ok((await checkedInNativeMenu(session)).includes('view-care-mode'));
      await keys('ctrl+shift+h');
      await session.waitFor(() => document.documentElement.dataset.care === 'off');
      const back = await look(session);
      assert.equal(back.theme, 'forest');
      assert.equal(back.status, before.status);
      assert.deepEqual(
        (await hostEvents(session, 'menu-command')).map((entry) => entry.payload.id),
        ['color-theme-forest', 'view-care-mode'],
      );
    });
  });

  it('goes on when the page builds the menu anew while one of its submenus is open', async () => {
    await program.withProgram([first], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader'));
      await recordHostEvents(session);
      await focusWindow();
      // 查看 → 行宽 stays open while a dropped file opens a tab, which builds the menu anew.
      await keys('alt+v', ...Array(6).fill('Down'), 'Right');
      await session.execute((path) => {
        const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: [path] } });
        window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
      }, third);
      await session.waitFor(() => [...document.querySelectorAll('.doc-tab')].some((tab) => tab.title.endsWith('third.md')));
      await keys('Escape', 'Escape', 'Escape');
      // The new menu answers: a width chosen from it reaches the page.
      await focusWindow();
      await keys('alt+v', ...Array(6).fill('Down'), 'Right', 'Down', 'Return');
      const chosen = await waitForHostEvent(session, 'menu-command');
      assert.match(chosen.payload.id, /width/);
    });
  });

  it('prints no GLib critical in a whole session, its menus opened and closed', async () => {
    await program.withProgram([first], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader'));
      await focusWindow();
      // 查看 and its two submenus opened and closed, then a width chosen from the first.
      await keys('alt+v', ...Array(6).fill('Down'), 'Right', 'Escape', 'Down', 'Right', 'Escape', 'Escape', 'Escape');
      await keys('alt+v', ...Array(6).fill('Down'), 'Right', 'Down', 'Return');
      await waitUntil(async () => (await checkedInNativeMenu(session)).length > 0);
      await keys('alt+f', 'Escape', 'alt+e', 'Escape');
    });
    // Everything every program of this file has written so far, this one's close included.
    const output = program.driver.driver.log();
    assert.doesNotMatch(output, /CRITICAL/);
  });
});

function dialogCount() {
  return visibleWindows().filter((id) => {
    try {
      return execFileSync('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE']).toString().includes('_DIALOG');
    } catch {
      return false;
    }
  }).length;
}

// A default program for Markdown files that records what it was asked to open.
function registerRecordingEditor(home) {
  const log = path.join(home.home, 'opened-files.log');
  const script = path.join(home.home, 'record-file.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(script, 0o755);
  const applications = path.join(home.env.XDG_DATA_HOME, 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    path.join(applications, 'lorvane-test-editor.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recording editor\nExec=${script} %f\nMimeType=text/markdown;text/x-markdown;text/plain;\nNoDisplay=true\n`,
  );
  writeFileSync(
    path.join(home.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    '[Default Applications]\ntext/markdown=lorvane-test-editor.desktop\ntext/x-markdown=lorvane-test-editor.desktop\ntext/plain=lorvane-test-editor.desktop\n',
  );
  return () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []);
}

describe('the keyboard', () => {
  it('leaves Ctrl+W without a tab and Ctrl+F without text alone', async () => {
    await program.withProgram([], async (session) => {
      await session.waitFor(() => document.documentElement.dataset.care);
      // The earlier runs' tabs come back with the session; closed here by their close marks.
      while (await session.execute(() => document.querySelectorAll('.doc-tab').length)) {
        await session.click('.doc-tab-close');
      }
      await recordHostEvents(session);
      await focusWindow();
      await keys('ctrl+w', 'ctrl+f');
      // Keys left alone change nothing: nothing to wait for but time.
      await sleep(500);
      const now = await look(session);
      assert.equal(now.tabs, 0);
      assert.equal(now.findOpen, false);
      assert.equal(now.error, '');
      assert.deepEqual(await hostEvents(session, 'menu-command'), []);
    });
  });

  it('runs each shortcut of the key map once, through the page alone', async () => {
    const opened = registerRecordingEditor(program.home);
    await program.withProgram([first], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader') && document.documentElement.dataset.care);
      await openDocuments(session, [first, second, third]);
      await session.execute(() => document.querySelector('.doc-tab').click());
      await recordHostEvents(session);
      const windowId = await focusWindow();
      const start = await look(session);
      assert.match(start.status, /100%$/);

      // Steps and toggles show a second run at once: two steps, or a toggle undone.
      await keys('ctrl+equal');
      await until(session, (now) => /110%$/.test(now.status), 'zoomed in');
      await keys('ctrl+minus');
      await until(session, (now) => /100%$/.test(now.status), 'zoomed out');
      await keys('ctrl+equal', 'ctrl+equal');
      await until(session, (now) => /120%$/.test(now.status), 'zoomed in twice');
      await keys('ctrl+0');
      await until(session, (now) => /100%$/.test(now.status), 'zoom reset');

      const tocBefore = (await look(session)).toc;
      await keys('ctrl+shift+t');
      await until(session, (now) => now.toc === !tocBefore, 'the outline toggled');
      await keys('ctrl+shift+t');
      await until(session, (now) => now.toc === tocBefore, 'the outline toggled back');

      await keys('ctrl+shift+h');
      await until(session, (now) => now.care === 'on', 'care mode on');
      await keys('ctrl+shift+h');
      await until(session, (now) => now.care === 'off', 'care mode off');

      await keys('F11');
      assert.ok(await waitUntil(async () => (await shellCall(session, 'window.is_fullscreen')).value === true));
      // A second run would undo the first: nothing to wait for but time.
      await sleep(500);
      assert.equal((await shellCall(session, 'window.is_fullscreen')).value, true);
      await keys('F11');
      assert.ok(await waitUntil(async () => (await shellCall(session, 'window.is_fullscreen')).value === false));

      await keys('ctrl+w');
      await until(session, (now) => now.tabs === 2, 'one tab closed');

      await keys('ctrl+f');
      await until(session, (now) => now.findOpen, 'the find bar opened');
      await keys('Escape');

      // A second open dialog would be refused, and the refusal would reach the error line.
      await activateWindow(windowId);
      await keys('ctrl+o');
      await findDialog();
      // Whether a second dialog comes: nothing to wait for but time.
      await sleep(500);
      assert.equal(dialogCount(), 1, 'one dialog');
      await cancelDialog();
      assert.equal((await look(session)).error, '');

      // The folder dialog belongs to the workspace panel; where it is built, it opens once.
      await activateWindow(windowId);
      await keys('ctrl+shift+o');
      // The dialog may not be built here at all; whether one comes, and only one, takes time.
      await sleep(1500);
      const folderDialogs = dialogCount();
      assert.ok(folderDialogs <= 1, 'at most one folder dialog');
      if (folderDialogs === 1) await cancelDialog();
      assert.equal((await look(session)).error, '');

      await activateWindow(windowId);
      await keys('ctrl+shift+e');
      assert.ok(await waitUntil(() => opened().length > 0));
      // A second open would come later, if at all.
      await sleep(1000);
      assert.equal(opened().length, 1, 'the document went to the editor once');

      // Whatever the shell saw of these keys, it ran none of them itself.
      assert.deepEqual(await hostEvents(session, 'menu-command'), []);
    });
  });
});
