// Real drag and drop of files onto a window of the test display: a small GTK program offers
// the files as text/uri-list, as a file manager would, and the pointer is dragged from it
// with xdotool, so the target sees the whole X11 drag protocol.
import { spawn } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import { buildTool } from './tools.mjs';
import { findWindow, geometry, xdotool } from './x11.mjs';

function waitForLine(child, line, timeoutMs) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => {
      cleanup();
      reject(new Error(`drag source did not print "${line}" (output: ${seen})`));
    }, timeoutMs);
    const onData = (data) => {
      seen += data;
      if (seen.split('\n').includes(line)) {
        cleanup();
        resolve();
      }
    };
    const onExit = (code) => {
      cleanup();
      reject(new Error(`drag source ended with ${code} before "${line}": ${seen}`));
    };
    function cleanup() {
      clearTimeout(timer);
      child.stdout.off('data', onData);
      child.off('exit', onExit);
    }
    child.stdout.on('data', onData);
    child.on('exit', onExit);
  });
}

function dropPoint(target) {
  if (typeof target === 'object' && target !== null && 'x' in target && 'y' in target) return target;
  const g = geometry(String(target));
  return { x: Math.round(g.x + g.width / 2), y: Math.round(g.y + g.height / 2) };
}

async function moveInSteps(from, to, steps, pauseMs) {
  for (let i = 1; i <= steps; i++) {
    xdotool(
      'mousemove',
      Math.round(from.x + ((to.x - from.x) * i) / steps),
      Math.round(from.y + ((to.y - from.y) * i) / steps),
    );
    await sleep(pauseMs);
  }
}

/**
 * Drags `paths` (absolute paths of files or folders) onto `target` and drops them there:
 * `target` is an X window id (its centre is used) or a point `{ x, y }` on the screen.
 * Resolves once the drag is over on the source's side.
 */
export async function dragFilesOnto(target, paths, { sourceAt = { x: 1350, y: 820 } } = {}) {
  const program = buildTool('drag_source');
  const source = spawn(program, [String(sourceAt.x), String(sourceAt.y), ...paths], {
    env: { ...process.env, NO_AT_BRIDGE: '1', GTK_A11Y: 'none' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let errors = '';
  source.stderr.on('data', (d) => (errors += d));
  try {
    await waitForLine(source, 'ready', 10000);
    const sourceWindow = geometry(await findWindow(source.pid));
    const from = {
      x: Math.round(sourceWindow.x + sourceWindow.width / 2),
      y: Math.round(sourceWindow.y + sourceWindow.height / 2),
    };
    const to = dropPoint(target);
    const ended = waitForLine(source, 'drag-end', 15000);

    xdotool('mousemove', from.x, from.y);
    await sleep(200);
    xdotool('mousedown', 1);
    await sleep(150);
    // Past GTK's drag threshold first, so the source starts the drag before leaving itself.
    await moveInSteps(from, { x: from.x - 20, y: from.y - 20 }, 4, 40);
    await moveInSteps({ x: from.x - 20, y: from.y - 20 }, to, 20, 30);
    // The target asks for the data and answers its status between positions; a few small
    // moves over it give that exchange time, as a hand would.
    for (let i = 0; i < 6; i++) {
      xdotool('mousemove', to.x + (i % 2), to.y + (i % 2));
      await sleep(120);
    }
    xdotool('mouseup', 1);
    await ended;
  } catch (error) {
    error.message += errors ? `\ndrag source: ${errors}` : '';
    throw error;
  } finally {
    source.kill();
  }
}
