// Back and forward through followed links: Alt+Left / Alt+Right, and the mouse's back and
// forward buttons (DOM buttons 3 and 4).
import type { HistoryDirection } from './linkHistory';

export interface NavigationInput {
  key?: string;
  altKey?: boolean;
  ctrlKey?: boolean;
  metaKey?: boolean;
  shiftKey?: boolean;
  button?: number;
}

export function keyDirection(event: NavigationInput): HistoryDirection | null {
  if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return null;
  if (event.key === 'ArrowLeft') return 'back';
  if (event.key === 'ArrowRight') return 'forward';
  return null;
}

export function buttonDirection(event: NavigationInput): HistoryDirection | null {
  if (event.button === 3) return 'back';
  if (event.button === 4) return 'forward';
  return null;
}

/** Listens on `target` until the returned function is called. */
export function installLinkNavigation(
  target: Pick<Window, 'addEventListener' | 'removeEventListener'>,
  go: (direction: HistoryDirection) => void,
): () => void {
  const onKey = (event: KeyboardEvent) => {
    const direction = keyDirection(event);
    if (!direction) return;
    event.preventDefault();
    go(direction);
  };
  // The web view would otherwise take these buttons as its own history steps.
  const onButton = (event: MouseEvent) => {
    const direction = buttonDirection(event);
    if (!direction) return;
    event.preventDefault();
    if (event.type === 'mouseup') go(direction);
  };
  target.addEventListener('keydown', onKey);
  target.addEventListener('mousedown', onButton);
  target.addEventListener('mouseup', onButton);
  return () => {
    target.removeEventListener('keydown', onKey);
    target.removeEventListener('mousedown', onButton);
    target.removeEventListener('mouseup', onButton);
  };
}
