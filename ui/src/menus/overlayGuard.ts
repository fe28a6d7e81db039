// While a modal overlay is up (About, the export success dialog, the change prompt, the
// image preview, the restart dialog), nothing behind it may act: the window menu is
// insensitive and the key map runs nothing. Escape closes the overlay on top, when that
// overlay may be closed so; the change prompt and the restart dialog close only by their
// buttons.

export interface GuardedOverlay {
  isOpen(): boolean;
  /** Absent for an overlay that only its own buttons close. */
  close?: () => void;
  /** A modal overlay blocks what is behind it; a menu does not. */
  modal: boolean;
}

export interface OverlayGuard {
  /** Whether a modal overlay is up. */
  blocked(): boolean;
  /** Closes the top overlay if Escape may close it; answers whether an overlay was open. */
  escape(): boolean;
}

/** `overlays` from the top of the stack down. */
export function createOverlayGuard(overlays: readonly GuardedOverlay[]): OverlayGuard {
  return {
    blocked: () => overlays.some((overlay) => overlay.modal && overlay.isOpen()),
    escape: () => {
      const top = overlays.find((overlay) => overlay.isOpen());
      if (!top) return false;
      top.close?.();
      return true;
    },
  };
}

/**
 * Escape for the overlays, ahead of every other listener: the overlay on top takes it, and
 * nothing beneath sees it. With no overlay open, Escape goes on to the page (the find bar).
 */
export function installOverlayEscape(
  target: Pick<Window, 'addEventListener' | 'removeEventListener'>,
  guard: OverlayGuard,
): () => void {
  const onKeydown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape' || event.isComposing) return;
    if (!guard.escape()) return;
    event.preventDefault();
    event.stopImmediatePropagation();
  };
  target.addEventListener('keydown', onKeydown, true);
  return () => target.removeEventListener('keydown', onKeydown, true);
}
