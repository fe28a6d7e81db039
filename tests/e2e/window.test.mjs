// The frameless window: moving from the page's drag region, maximising by double click,
// the resize border, local storage across runs, and how the process ends.
import { execFileSync, spawn } from 'node:child_process';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { binary, programFixture } from './lib/environment.mjs';
import { drag, findWindow, newestProgramPid, geometry, waitUntil, xdotool } from './lib/x11.mjs';

const program = programFixture(before, after);
const { home } = program;

describe('window chrome', () => {
  it('moves from the drag region, maximises on double click and resizes from its edge', async () => {
    const session = await program.launch([]);
    try {
      const windowId = await findWindow(newestProgramPid());
      const region = await session.execute(() => {
        const r = document.querySelector('.titlebar-drag').getBoundingClientRect();
        return { x: r.left + 40, y: r.top + r.height / 2 };
      });
      const before = geometry(windowId);

      await drag(before.x + region.x, before.y + region.y, 160, 90);
      assert.ok(
        await waitUntil(() => geometry(windowId).x !== before.x),
        'the window followed the pointer',
      );
      const moved = geometry(windowId);
      assert.ok(Math.abs(moved.x - before.x - 160) <= 20, `moved x by ${moved.x - before.x}`);
      assert.ok(Math.abs(moved.y - before.y - 90) <= 20, `moved y by ${moved.y - before.y}`);

      await drag(moved.x + moved.width - 2, moved.y + moved.height / 2, 120, 0);
      assert.ok(
        await waitUntil(() => geometry(windowId).width > moved.width + 60),
        'the right edge resized the window',
      );

      const maximised = () =>
        session.executeAsync(() =>
          window.webkit.messageHandlers.lorvane.postMessage({ kind: 'shell', op: 'window.is_maximized', args: {} }),
        );
      const now = geometry(windowId);
      xdotool('mousemove', now.x + region.x, now.y + region.y);
      xdotool('click', '--repeat', 2, '--delay', 80, 1);
      assert.ok(await waitUntil(async () => (await maximised()).value === true), 'maximised');
    } finally {
      await session.close();
    }
  });

  it('keeps local storage across runs', async () => {
    const first = await program.launch([]);
    await first.execute(() => localStorage.setItem('lorvane.e2e.v1', '保存的值'));
    await first.close();
    const second = await program.launch([]);
    try {
      assert.equal(await second.execute(() => localStorage.getItem('lorvane.e2e.v1')), '保存的值');
    } finally {
      await second.close();
    }
  });
});

function run(args, env, { closeWindow = false } = {}) {
  return new Promise((resolve) => {
    const child = spawn(binary, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (d) => (output += d));
    child.stderr.on('data', (d) => (output += d));
    const killer = setTimeout(() => child.kill('SIGKILL'), 30000);
    child.on('exit', (code, signal) => {
      clearTimeout(killer);
      resolve({ code, signal, output });
    });
    if (closeWindow) {
      (async () => {
        const id = await findWindow(child.pid, 20000);
        await new Promise((r) => setTimeout(r, 1000));
        // A polite close through the window manager, as the system's close action does it.
        execFileSync('wmctrl', ['-i', '-c', id]);
      })().catch(() => child.kill('SIGKILL'));
    }
  });
}

describe('process end', () => {
  it('exits with 0 when the window is closed', async () => {
    const result = await run([], home.env, { closeWindow: true });
    assert.equal(result.code, 0, result.output);
  });

  it('exits with 101 and a report when there is no display', async () => {
    const { DISPLAY, ...noDisplay } = home.env;
    const result = await run([], { ...noDisplay, WAYLAND_DISPLAY: '' });
    assert.equal(result.code, 101);
    assert.match(result.output, /应用程序运行失败/);
  });

  it('takes the PDF self-test switch anywhere, exactly, and opens no window', async () => {
    // No display at all: the self-test must not need one.
    const { DISPLAY, ...noDisplay } = home.env;
    const result = await run(['a.md', '--selftest-pdf'], { ...noDisplay, WAYLAND_DISPLAY: '' });
    assert.equal(result.code, 0, result.output);
    assert.match(result.output, /^OK: .*lorvane-selftest-export\.pdf\n$/);
  });
});
