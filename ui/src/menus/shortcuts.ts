// The keyboard map: which key press names which command, and when it may run.

/** The parts of a key press the map looks at. */
export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

/** The command a key press names, or null. Ctrl means Control or Meta; Alt is not looked at. */
export function shortcutCommandFor(press: KeyPress): string | null {
  const ctrl = press.ctrlKey || press.metaKey;
  if (press.key === 'F11' && !ctrl) return 'view-fullscreen';
  if (!ctrl) return null;
  const key = press.key.length === 1 ? press.key.toLowerCase() : press.key;
  if (press.shiftKey) {
    switch (key) {
      case 'o':
        return 'file-open-folder';
      case 'e':
        return 'edit-external';
      case 't':
        return 'view-toc';
      case 'f':
        return 'view-workspace-find';
      case 'h':
        return 'view-care-mode';
      default:
        return null;
    }
  }
  switch (key) {
    case 'o':
      return 'file-open-md';
    case 'w':
      return 'file-close-tab';
    case 'f':
      return 'edit-find';
    case '=':
    case '+':
      return 'view-zoom-in';
    case '-':
    case '_':
      return 'view-zoom-out';
    case '0':
      return 'view-zoom-reset';
    default:
      return null;
  }
}

/** The state some commands wait for before a key may run them. */
export interface ShortcutConditions {
  hasActivePath(): boolean;
  hasActiveTab(): boolean;
  hasActiveText(): boolean;
}

/** Whether the command may run now; a key whose command may not run keeps its default. */
export function shortcutAllowed(id: string, conditions: ShortcutConditions): boolean {
  switch (id) {
    case 'edit-external':
      return conditions.hasActivePath();
    case 'file-close-tab':
      return conditions.hasActiveTab();
    case 'edit-find':
      return conditions.hasActiveText();
    default:
      return true;
  }
}

/**
 * Listens for the map's keys on the window in the capture phase; returns the function that
 * stops. Keys already handled, and keys that belong to an input-method composition, are left.
 */
export function installShortcuts(
  target: Pick<Window, 'addEventListener' | 'removeEventListener'>,
  conditions: ShortcutConditions,
  run: (id: string) => void,
): () => void {
  const onKeydown = (event: KeyboardEvent) => {
    if (event.defaultPrevented || event.isComposing || event.keyCode === 229) return;
    const id = shortcutCommandFor(event);
    if (id === null || !shortcutAllowed(id, conditions)) return;
    event.preventDefault();
    run(id);
  };
  target.addEventListener('keydown', onKeydown, true);
  return () => target.removeEventListener('keydown', onKeydown, true);
}
