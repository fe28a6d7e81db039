// Real pointer input and window queries on the test display, through xdotool and wmctrl.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

export function xdotool(...args) {
  return execFileSync('xdotool', args.map(String)).toString().trim();
}

function startTicks(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);
}

function displayOf(pid) {
  try {
    const environment = readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
    return environment.find((entry) => entry.startsWith('DISPLAY='))?.slice('DISPLAY='.length) ?? null;
  } catch {
    return null; // gone, or not ours
  }
}

/**
 * The newest program process on this test's display. Other test runs on the same machine
 * start programs of their own on their own displays; the newest of all may be one of theirs.
 */
export function newestProgramPid() {
  const pids = execFileSync('pgrep', ['-x', 'lorvane']).toString().split('\n').filter(Boolean);
  const ours = pids.filter((pid) => displayOf(pid) === process.env.DISPLAY);
  if (ours.length === 0) throw new Error(`no program runs on display ${process.env.DISPLAY}`);
  return ours.reduce((newest, pid) => (startTicks(pid) > startTicks(newest) ? pid : newest));
}

/** The X window of the program's main window, found by the process id. */
export async function findWindow(pid, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    try {
      const ids = xdotool('search', '--onlyvisible', '--pid', pid).split('\n').filter(Boolean);
      if (ids.length) return ids[ids.length - 1];
    } catch {
      // not mapped yet
    }
    await sleep(100);
  }
  throw new Error(`no window for process ${pid}`);
}

export function geometry(windowId) {
  const out = xdotool('getwindowgeometry', '--shell', windowId);
  const value = (key) => Number(new RegExp(`^${key}=(\\d+)$`, 'm').exec(out)[1]);
  return { x: value('X'), y: value('Y'), width: value('WIDTH'), height: value('HEIGHT') };
}

/** Presses the primary button at (x, y), moves by (dx, dy) in steps, and releases. */
export async function drag(x, y, dx, dy) {
  xdotool('mousemove', x, y);
  await sleep(150);
  xdotool('mousedown', 1);
  await sleep(150);
  const steps = 8;
  for (let i = 1; i <= steps; i++) {
    xdotool('mousemove', Math.round(x + (dx * i) / steps), Math.round(y + (dy * i) / steps));
    await sleep(40);
  }
  await sleep(150);
  xdotool('mouseup', 1);
  await sleep(400);
}

export async function waitUntil(check, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await check()) return true;
    await sleep(100);
  }
  return false;
}

/** The ids of the windows shown on the display. */
export function visibleWindows() {
  try {
    return xdotool('search', '--onlyvisible', '--name', '').split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

/** Waits until the window `windowId` is no longer shown; throws after `timeoutMs`. */
export async function waitForWindowGone(windowId, timeoutMs = 10000) {
  if (!(await waitUntil(() => !visibleWindows().includes(String(windowId)), timeoutMs))) {
    throw new Error(`window ${windowId} is still shown`);
  }
}

/** Raises the window and waits until it has the keyboard focus. */
export async function activateWindow(windowId) {
  xdotool('windowactivate', '--sync', windowId);
  const focused = await waitUntil(() => {
    try {
      return xdotool('getactivewindow') === String(windowId);
    } catch {
      return false; // no window has the focus yet
    }
  });
  if (!focused) throw new Error(`window ${windowId} did not take the focus`);
}
