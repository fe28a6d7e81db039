import { afterEach, describe, expect, it, vi } from 'vitest';
import { createOverlayGuard, installOverlayEscape, type GuardedOverlay } from '@/menus/overlayGuard';

function overlay(modal: boolean, closable = true) {
  const state = { open: false };
  const close = vi.fn(() => (state.open = false));
  const entry: GuardedOverlay = { isOpen: () => state.open, modal, ...(closable ? { close } : {}) };
  return { state, close, entry };
}

describe('the overlay guard', () => {
  let stop: (() => void) | null = null;
  afterEach(() => stop?.());

  it('blocks while a modal overlay is open, never for a menu', () => {
    const about = overlay(true);
    const menu = overlay(false);
    const guard = createOverlayGuard([about.entry, menu.entry]);
    expect(guard.blocked()).toBe(false);
    menu.state.open = true;
    expect(guard.blocked()).toBe(false);
    about.state.open = true;
    expect(guard.blocked()).toBe(true);
  });

  it('closes only the top overlay on Escape, and one that closes by its buttons not at all', () => {
    const preview = overlay(true);
    const prompt = overlay(true, false);
    const about = overlay(true);
    const guard = createOverlayGuard([preview.entry, prompt.entry, about.entry]);
    const below = vi.fn();
    document.addEventListener('keydown', below);
    stop = installOverlayEscape(window, guard);
    const escape = () => {
      const event = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      return event;
    };

    preview.state.open = true;
    about.state.open = true;
    expect(escape().defaultPrevented).toBe(true);
    expect(preview.close).toHaveBeenCalledTimes(1);
    expect(about.close).not.toHaveBeenCalled();
    expect(below).not.toHaveBeenCalled();

    prompt.state.open = true;
    escape();
    expect(about.close).not.toHaveBeenCalled();
    expect(prompt.state.open).toBe(true);

    prompt.state.open = false;
    escape();
    expect(about.close).toHaveBeenCalledTimes(1);

    // Nothing open: Escape goes on to the page.
    expect(escape().defaultPrevented).toBe(false);
    expect(below).toHaveBeenCalledTimes(1);
    document.removeEventListener('keydown', below);
  });
});
