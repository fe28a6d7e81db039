// Back and forward through followed links with the mouse's back and forward buttons (DOM
// buttons 3 and 4); Alt+Left and Alt+Right are keys of the command table.
import type { HistoryDirection } from './linkHistory';

export interface NavigationInput {
  button?: number;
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
  // The web view would otherwise take these buttons as its own history steps.
  const onButton = (event: MouseEvent) => {
    const direction = buttonDirection(event);
    if (!direction) return;
    event.preventDefault();
    if (event.type === 'mouseup') go(direction);
  };
  target.addEventListener('mousedown', onButton);
  target.addEventListener('mouseup', onButton);
  return () => {
    target.removeEventListener('mousedown', onButton);
    target.removeEventListener('mouseup', onButton);
  };
}
