// The shell's services as the page reaches them through its channel: native dialogs driven
// with real key presses, files dropped with a real pointer drag from another program,
// closing that waits for the page, and size and state reports. Written against the channel
// itself, not against anything the page shows.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { acceptDialog, answerMessageBox, cancelDialog, chooseFileInDialog } from './lib/dialogs.mjs';
import { dragFilesOnto } from './lib/dnd.mjs';
import { programFixture } from './lib/environment.mjs';
import {
  hostEvents,
  recordHostEvents,
  shellCall,
  startShellCall,
  waitForHostEvent,
} from './lib/shell_channel.mjs';
import { findWindow, geometry, newestProgramPid, waitForWindowGone, waitUntil, xdotool } from './lib/x11.mjs';

const program = programFixture(before, after);
const { home } = program;

async function programWindow() {
  return findWindow(newestProgramPid());
}

function folder(relative) {
  const dir = path.join(home.docs, relative);
  mkdirSync(dir, { recursive: true });
  return dir;
}

describe('dialogs', () => {
  let session;
  before(async () => {
    session = await program.launch([]);
  });
  after(() => session?.close());

  it('opens a file with a Markdown type list, any letter case, and answers its path', async () => {
    const dir = folder('pick');
    for (const name of ['a.txt', 'b.MD', 'c.md.bak']) home.write(`pick/${name}`, '# x');
    const call = await startShellCall(session, 'dialog.open', {
      title: '打开 Markdown 文件',
      filters: [{ name: 'Markdown', extensions: ['md', 'markdown'] }],
    });
    // Typing the folder, the field completes to the one name the type list admits there;
    // without the list it would offer all three and choose none.
    await chooseFileInDialog(`${dir}/`, { title: '打开 Markdown 文件', keepCompletion: true });
    assert.deepEqual(await call.result(), { ok: true, value: path.join(dir, 'b.MD') });
  });

  it('refuses a second file dialog while one is open, and answers null when cancelled', async () => {
    const first = await startShellCall(session, 'dialog.open', { title: '第一个', multiple: true });
    for (const op of ['dialog.open', 'dialog.save']) {
      assert.deepEqual(await shellCall(session, op, { title: '第二个' }), {
        ok: false,
        error: `已有一个文件对话框打开，请先关闭它再调用 ${op}`,
      });
    }
    assert.equal(await first.settled(), false, 'the open dialog has not answered');
    await cancelDialog({ title: '第一个' });
    assert.deepEqual(await first.result(), { ok: true, value: null });
  });

  it('picks a folder', async () => {
    const dir = folder('工作 区');
    folder('工作 区 2');
    const call = await startShellCall(session, 'dialog.open', { title: '选择文件夹', directory: true });
    await chooseFileInDialog(dir, { title: '选择文件夹' });
    assert.deepEqual(await call.result(), { ok: true, value: dir });
  });

  it('proposes the default path when saving', async () => {
    const dir = folder('exports');
    const proposed = path.join(dir, '导出 1.pdf');
    const call = await startShellCall(session, 'dialog.save', {
      title: '导出 PDF',
      defaultPath: proposed,
      filters: [{ name: 'PDF', extensions: ['pdf'] }],
    });
    // Accepting what the dialog proposes, without typing anything.
    await acceptDialog({ title: '导出 PDF' });
    assert.deepEqual(await call.result(), { ok: true, value: proposed });
    assert.equal(existsSync(proposed), false, 'a save dialog only names the file');
  });

  it('answers a message box with true for OK or Yes and false for No', async () => {
    const cases = [
      { args: { message: '已导出', kind: 'info' }, accept: true, value: true },
      { args: { message: '重新加载？', kind: 'warning', buttons: 'yesNo' }, accept: true, value: true },
      { args: { message: '重新加载？', buttons: 'yesNo' }, accept: false, value: false },
      { args: { message: '读取失败', kind: 'error' }, accept: false, value: false },
    ];
    for (const { args, accept, value } of cases) {
      const call = await startShellCall(session, 'dialog.message', { title: '消息框', ...args });
      await answerMessageBox(accept, { title: '消息框' });
      assert.deepEqual(await call.result(), { ok: true, value }, JSON.stringify(args));
    }
  });
});

describe('dropped files and window state', () => {
  let session;
  let windowId;
  before(async () => {
    session = await program.launch([]);
    windowId = await programWindow();
    await recordHostEvents(session);
  });
  after(() => session?.close());

  it('hands files and folders dropped from another program to the page, once, by path', async () => {
    const paths = [
      home.write('drop/会议 记录 (1).md', '# 会议'),
      home.write('drop/plain.txt', 'text'),
      folder('drop/a folder'),
    ];
    const before = await session.url();
    await dragFilesOnto(windowId, paths);
    const drop = await waitForHostEvent(session, 'window-file-drop');
    assert.deepEqual(drop.payload, { paths });

    // Anything sent later has arrived after a round trip through the channel.
    await shellCall(session, 'window.is_visible');
    assert.equal((await hostEvents(session, 'window-file-drop')).length, 1);
    assert.equal(await session.url(), before, 'the drop did not load anything');
  });

  it('reports size and state changes, but not a move', async () => {
    const reported = async () => (await hostEvents(session, 'window-resized')).length;
    const start = (await shellCall(session, 'window.inner_size')).value;
    const unchanged = { ...start, maximized: false, fullscreen: false };
    const at = geometry(windowId);
    xdotool('windowmove', windowId, at.x + 40, at.y + 30);
    assert.ok(await waitUntil(() => geometry(windowId).x !== at.x), 'the window moved');
    let since = await reported();

    // As the window manager's maximise button does it.
    execFileSync('wmctrl', ['-i', '-r', windowId, '-b', 'add,maximized_vert,maximized_horz']);
    const maximised = await waitForHostEvent(
      session,
      'window-resized',
      (p) => p.maximized && p.width > start.width,
      { since },
    );
    const size = (await shellCall(session, 'window.inner_size')).value;
    assert.deepEqual(maximised.payload, { ...size, maximized: true, fullscreen: false });
    const afterMove = (await hostEvents(session, 'window-resized'))[since];
    assert.notDeepEqual(afterMove.payload, unchanged, 'the move itself was not reported');

    since = await reported();
    assert.deepEqual(await shellCall(session, 'window.set_fullscreen', { fullscreen: true }), {
      ok: true,
      value: null,
    });
    await waitForHostEvent(session, 'window-resized', (p) => p.fullscreen, { since });
    assert.deepEqual(await shellCall(session, 'window.is_fullscreen'), { ok: true, value: true });
    since = await reported();
    await shellCall(session, 'window.set_fullscreen', { fullscreen: false });
    await waitForHostEvent(session, 'window-resized', (p) => !p.fullscreen, { since });
    assert.deepEqual(await shellCall(session, 'window.is_fullscreen'), { ok: true, value: false });

    // One report per change: no two reports in a row say the same.
    const reports = (await hostEvents(session, 'window-resized')).map((e) => JSON.stringify(e.payload));
    reports.forEach((report, i) => assert.notEqual(report, reports[i - 1], `report ${i} repeats`));
  });
});

describe('closing while the page intercepts it', () => {
  // The test plays the page's part: it takes the close request before the page's own
  // listeners can, says what it saw a moment later, and then destroys the window, as a page
  // that saves its state would. The window's title tells the test when closing is
  // intercepted, so nothing else is asked of the driver while this script waits.
  const kReady = 'lorvane-e2e-intercepting';
  function interceptAndAnswer(session, closeFromPage) {
    return session.executeAsync(
      (fromPage, ready) => {
        const post = (op, args = {}) =>
          window.webkit.messageHandlers.lorvane.postMessage({ kind: 'shell', op, args });
        return new Promise((resolve) => {
          let requests = 0;
          window.addEventListener(
            'lorvane-host-event',
            (e) => {
              if (JSON.parse(e.detail).event !== 'window-close-requested') return;
              e.stopImmediatePropagation();
              requests += 1;
              if (requests > 1) return;
              setTimeout(async () => {
                resolve({ requests, visible: await post('window.is_visible') });
                setTimeout(() => post('window.destroy'), 300);
              }, 500);
            },
            { capture: true },
          );
          post('window.intercept_close', { intercept: true })
            .then(() => post('window.set_title', { title: ready }))
            .then(() => {
              if (!fromPage) return;
              // Twice, as a double click on the close button would.
              post('window.close');
              post('window.close');
            });
        });
      },
      closeFromPage,
      kReady,
    );
  }

  const triggers = [
    { name: 'the page’s own close button', fromPage: true },
    { name: 'the window manager', fromPage: false },
  ];
  for (const { name, fromPage } of triggers) {
    it(`asks the page and waits for it when closed by ${name}`, async () => {
      const session = await program.launch([]);
      try {
        const windowId = await programWindow();
        const answered = interceptAndAnswer(session, fromPage);
        if (!fromPage) {
          assert.ok(
            await waitUntil(() => xdotool('getwindowname', windowId) === kReady),
            'closing is intercepted',
          );
          execFileSync('wmctrl', ['-i', '-c', windowId]);
          execFileSync('wmctrl', ['-i', '-c', windowId]);
        }
        // Still open half a second after the request, and asked once for two closes.
        assert.deepEqual(await answered, { ok: true, value: { requests: 1, visible: true } });
        await waitForWindowGone(windowId);
      } finally {
        await session.close();
      }
    });
  }

  it('closes by itself when the page never answers', async () => {
    const session = await program.launch([]);
    try {
      const windowId = await programWindow();
      await recordHostEvents(session, null, { withhold: ['window-close-requested'] });
      assert.deepEqual(await shellCall(session, 'window.intercept_close', { intercept: true }), {
        ok: true,
        value: null,
      });
      await shellCall(session, 'window.close');
      await waitForHostEvent(session, 'window-close-requested', (payload) => payload === null);
      await waitForWindowGone(windowId, 15000);
    } finally {
      await session.close();
    }
  });
});
