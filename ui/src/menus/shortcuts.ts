// The keyboard map, read from the accelerators of the command table: which key press names
// which command, and whether it may run now.
import { COMMANDS, commandById, commandEnabled, type CommandState } from './commands';

/** The parts of a key press the map looks at. */
export interface KeyPress {
  key: string;
  /** The physical key; WebKitGTK names Shift+Tab's key "Unidentified" and only this tells. */
  code?: string;
  /** Absent counts as not held. */
  altKey?: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

/** A key press as an accelerator's text names it, or null for a press that names none. */
function acceleratorOf(press: KeyPress): string | null {
  const ctrl = press.ctrlKey || press.metaKey;
  // Alt alone names the arrow keys as menus write them ("Alt+Left").
  const arrow = /^Arrow(Left|Right|Up|Down)$/.exec(press.key);
  if (arrow) return !ctrl && press.altKey && !press.shiftKey ? `Alt+${arrow[1]}` : null;
  // A key without Ctrl (a function key) is the same with or without Shift.
  if (!ctrl) return /^F\d+$/.test(press.key) ? press.key : null;
  const named = press.key === 'Unidentified' && press.code === 'Tab' ? 'Tab' : press.key;
  const key = named.length === 1 ? named.toUpperCase() : named;
  return `Ctrl+${press.shiftKey ? 'Shift+' : ''}${key}`;
}

const KEY_MAP: ReadonlyMap<string, string> = new Map(
  COMMANDS.filter((command) => command.run !== undefined).flatMap((command) =>
    [command.accelerator, ...(command.otherKeys ?? [])]
      .filter((accelerator): accelerator is string => accelerator !== undefined)
      .map((accelerator) => [accelerator, command.id] as const),
  ),
);

/** The command a key press names, or null. Ctrl means Control or Meta; with Ctrl, Alt is not looked at. */
export function shortcutCommandFor(press: KeyPress): string | null {
  const accelerator = acceleratorOf(press);
  return accelerator === null ? null : (KEY_MAP.get(accelerator) ?? null);
}

const FIELD_KEYS = new Set(['view-document-start', 'view-document-end']);

function isTextField(target: EventTarget | null): boolean {
  return (
    (typeof HTMLInputElement !== 'undefined' && target instanceof HTMLInputElement) ||
    (typeof HTMLTextAreaElement !== 'undefined' && target instanceof HTMLTextAreaElement)
  );
}

/**
 * Listens for the map's keys on the window in the capture phase; returns the function that
 * stops. Keys already handled, keys that belong to an input-method composition and keys whose
 * command may not run now keep their default.
 */
export function installShortcuts(
  target: Pick<Window, 'addEventListener' | 'removeEventListener'>,
  state: () => CommandState,
  run: (id: string) => void,
): () => void {
  const onKeydown = (event: KeyboardEvent) => {
    if (event.defaultPrevented || event.isComposing || event.keyCode === 229) return;
    const id = shortcutCommandFor(event);
    if (id === null) return;
    const now = state();
    if (now.blocked || !commandEnabled(commandById(id)!, now)) return;
    // In the find field, Ctrl+Home and Ctrl+End move the caret.
    if (FIELD_KEYS.has(id) && isTextField(event.target)) return;
    event.preventDefault();
    run(id);
  };
  target.addEventListener('keydown', onKeydown, true);
  return () => target.removeEventListener('keydown', onKeydown, true);
}
