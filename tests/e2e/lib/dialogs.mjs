// Driving the program's native dialogs on the test display as a user would: find the dialog
// window, type into it with real key presses (a path is pasted with them), and wait for it to
// go away.
import { execFileSync } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import { visibleWindows, waitForWindowGone, xdotool } from './x11.mjs';

function isDialogWindow(id) {
  try {
    return execFileSync('xprop', ['-id', id, '_NET_WM_WINDOW_TYPE'])
      .toString()
      .includes('_NET_WM_WINDOW_TYPE_DIALOG');
  } catch {
    return false; // gone meanwhile
  }
}

function windowName(id) {
  try {
    return xdotool('getwindowname', id);
  } catch {
    return null;
  }
}

/**
 * The X window id of an open dialog: the one titled exactly `title` when given, else any
 * dialog window (file choosers and message boxes are both). Waits for it to appear.
 */
export async function findDialog({ title, timeoutMs = 10000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const found = visibleWindows().find((id) =>
      title === undefined ? isDialogWindow(id) : windowName(id) === title,
    );
    if (found) return found;
    await sleep(100);
  }
  throw new Error(`no dialog ${title === undefined ? '' : `"${title}" `}appeared`);
}

async function focus(id) {
  // A modal dialog usually has the focus already; asking again costs nothing.
  try {
    xdotool('windowactivate', '--sync', id);
  } catch {
    // the window manager refused; typing still goes to the focused dialog
  }
  await sleep(150);
}

/**
 * Chooses `path` in an open file dialog (open, save or folder) by pasting it into the
 * dialog's location field, and waits for the dialog to close. `title` narrows the search.
 * With `keepCompletion`, the name the field completes inline is kept and chosen instead:
 * typing a folder then chooses the one file in it that the dialog's file types admit.
 */
export async function chooseFileInDialog(
  path,
  { title, keepCompletion = false, timeoutMs = 10000 } = {},
) {
  const id = await findDialog({ title, timeoutMs });
  await focus(id);
  xdotool('key', 'ctrl+l');
  await sleep(300);
  // Replaces whatever the field holds (a save dialog suggests a name). The path is pasted:
  // typed key by key, a character outside the keyboard's map now and then went missing.
  execFileSync('xclip', ['-selection', 'clipboard'], { input: path, stdio: ['pipe', 'ignore', 'ignore'] });
  xdotool('key', 'ctrl+a');
  xdotool('key', 'ctrl+v');
  await sleep(400);
  if (!keepCompletion) {
    // The field completes names inline; a completion is selected text, which this removes.
    xdotool('key', 'Delete');
    await sleep(100);
  }
  xdotool('key', 'Return');
  await waitForWindowGone(id, timeoutMs);
}

/** Dismisses an open dialog (file dialog or message box) with Escape. */
export async function cancelDialog({ title, timeoutMs = 10000 } = {}) {
  const id = await findDialog({ title, timeoutMs });
  await focus(id);
  xdotool('key', 'Escape');
  await waitForWindowGone(id, timeoutMs);
}

/**
 * Accepts an open dialog as it stands with Return: a save dialog's proposed name, a message
 * box's OK or Yes.
 */
export async function acceptDialog({ title, timeoutMs = 10000 } = {}) {
  const id = await findDialog({ title, timeoutMs });
  await focus(id);
  xdotool('key', 'Return');
  await waitForWindowGone(id, timeoutMs);
}

/** Answers an open message box: `accept` gives OK or Yes, otherwise No (or closing it). */
export function answerMessageBox(accept, options = {}) {
  return accept ? acceptDialog(options) : cancelDialog(options);
}
