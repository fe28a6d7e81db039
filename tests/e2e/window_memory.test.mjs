// The window comes back as it was left: its size, place and maximised state, fitted to the
// monitor, and the last theme's background painted from the first frame.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { programFixture } from './lib/environment.mjs';
import { shellCall } from './lib/shell_channel.mjs';
import { findWindow, geometry, newestProgramPid, waitUntil, xdotool } from './lib/x11.mjs';

const program = programFixture(before, after);
const doc = program.home.write('doc.md', '# 窗口\n\n正文。\n');
const record = path.join(program.home.env.XDG_CONFIG_HOME, 'lorvane', 'window.conf');
const readRecord = () => (existsSync(record) ? readFileSync(record, 'utf8') : '');

async function mainWindow() {
  return findWindow(newestProgramPid(), 20000);
}

function chooseFromMenu(session, id) {
  return session.execute((chosen) => {
    const detail = JSON.stringify({ event: 'menu-command', payload: { id: chosen } });
    window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
  }, id);
}

describe('the window', () => {
  it('is titled after the document in front, and "Lorvane" with none', async () => {
    const other = program.home.write('其他.md', '# 其他\n');
    await program.withProgram([doc], async (session) => {
      await session.waitFor(() => document.querySelector('.doc-tab'));
      const id = await mainWindow();
      assert.ok(await waitUntil(() => xdotool('getwindowname', id) === 'doc.md — Lorvane', 15000));
      await session.execute((list) => {
        const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: list } });
        window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
      }, [other]);
      assert.ok(await waitUntil(() => xdotool('getwindowname', id) === '其他.md — Lorvane', 15000));
      await session.execute(() => {
        for (const button of document.querySelectorAll('.doc-tab-close')) button.click();
      });
      assert.ok(await waitUntil(() => xdotool('getwindowname', id) === 'Lorvane', 15000));
    });
  });

  it('opens at the size and place it was left at, and maximised when it was', async () => {
    await program.withProgram([doc], async (session) => {
      await session.waitFor(() => document.querySelector('.doc-tab'));
      const id = await mainWindow();
      xdotool('windowsize', '--sync', id, 900, 640);
      xdotool('windowmove', '--sync', id, 120, 90);
      assert.ok(await waitUntil(() => geometry(id).width === 900, 15000));
    });
    assert.match(readRecord(), /^width=900$/m);
    assert.match(readRecord(), /^height=640$/m);
    assert.match(readRecord(), /^maximized=false$/m);

    await program.withProgram([], async (session) => {
      const id = await mainWindow();
      const shown = geometry(id);
      assert.deepEqual([shown.width, shown.height], [900, 640]);
      assert.ok(Math.abs(shown.x - 120) <= 2 && Math.abs(shown.y - 90) <= 40, JSON.stringify(shown));
      await shellCall(session, 'window.toggle_maximize');
      assert.ok(await waitUntil(async () => (await shellCall(session, 'window.is_maximized')).value === true, 15000));
    });
    assert.match(readRecord(), /^maximized=true$/m);
    // What it goes back to when unmaximised is the size from before.
    assert.match(readRecord(), /^width=900$/m);

    await program.withProgram([], async (session) => {
      assert.ok(await waitUntil(async () => (await shellCall(session, 'window.is_maximized')).value === true, 15000));
      await shellCall(session, 'window.toggle_maximize');
      assert.ok(await waitUntil(async () => (await shellCall(session, 'window.is_maximized')).value === false, 15000));
      const id = await mainWindow();
      assert.ok(await waitUntil(() => geometry(id).width === 900, 15000));
    });
  });

  it('fits a remembered window that no longer fits the monitor into it', async () => {
    writeFileSync(record, 'width=5000\nheight=4000\nx=3000\ny=2500\nmaximized=false\n');
    await program.withProgram([], async () => {
      const shown = geometry(await mainWindow());
      // The test display is 1600 × 1000.
      assert.ok(shown.width <= 1600 && shown.height <= 1000, JSON.stringify(shown));
      assert.ok(shown.x + shown.width <= 1600 && shown.y + shown.height <= 1000, JSON.stringify(shown));
    });
  });

  it('remembers the background of a dark theme for the next start', async () => {
    await program.withProgram([doc], async (session) => {
      await session.waitFor(() => document.querySelector('.doc-tab'));
      await chooseFromMenu(session, 'color-theme-space-dark');
      await session.waitFor(() => document.documentElement.dataset.colorTheme === 'space-dark');
      assert.ok(await waitUntil(() => /^background=#/m.test(readRecord()), 15000));
      const [, hex] = /^background=#(\w{6})$/m.exec(readRecord());
      const [r, g, b] = [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16));
      assert.ok(0.2126 * r + 0.7152 * g + 0.0722 * b < 128, `dark: #${hex}`);
      await chooseFromMenu(session, 'color-theme-cloud-light');
      assert.ok(await waitUntil(() => !readRecord().includes(`#${hex}`), 15000));
    });
  });
});
