import { describe, expect, it, vi } from 'vitest';
import { installShortcuts, shortcutCommandFor } from '@/menus/shortcuts';

const press = (key: string, mods: string = '') => ({
  key,
  ctrlKey: mods.includes('c'),
  metaKey: mods.includes('m'),
  shiftKey: mods.includes('s'),
});

describe('shortcutCommandFor', () => {
  it.each([
    [press('F11'), 'view-fullscreen'],
    [press('F11', 'c'), null],
    [press('O', 'cs'), 'file-open-folder'],
    [press('e', 'cs'), 'edit-external'],
    [press('T', 'cs'), 'view-toc'],
    [press('h', 'cs'), 'view-care-mode'],
    [press('o', 'c'), 'file-open-md'],
    [press('O', 'm'), 'file-open-md'],
    [press('w', 'c'), 'file-close-tab'],
    [press('f', 'c'), 'edit-find'],
    [press('=', 'c'), 'view-zoom-in'],
    [press('+', 'c'), 'view-zoom-in'],
    [press('+', 'cs'), null],
    [press('-', 'c'), 'view-zoom-out'],
    [press('_', 'c'), 'view-zoom-out'],
    [press('0', 'c'), 'view-zoom-reset'],
    [press('w', 'cs'), null],
    [press('o'), null],
    [press('Enter', 'c'), null],
    [press('F5'), 'file-reload'],
    [press('F5', 'c'), null],
    [press('Tab', 'c'), 'view-next-tab'],
    [press('Tab', 'cs'), 'view-previous-tab'],
    // Shift+Tab as WebKitGTK reports it.
    [{ ...press('Unidentified', 'cs'), code: 'Tab' }, 'view-previous-tab'],
    [press('Unidentified', 'cs'), null],
    [press('Tab'), null],
    [press('PageDown', 'c'), 'view-next-tab'],
    [press('PageUp', 'c'), 'view-previous-tab'],
    [press('PageDown'), null],
    [press('Home', 'c'), 'view-document-start'],
    [press('End', 'c'), 'view-document-end'],
    [press('End'), null],
  ])('%o → %s', (keys, id) => {
    expect(shortcutCommandFor(keys)).toBe(id);
  });
});

describe('installed shortcuts', () => {
  function fire(init: KeyboardEventInit & { composing?: boolean }, prevented = false) {
    const event = new KeyboardEvent('keydown', {
      bubbles: true,
      cancelable: true,
      isComposing: init.composing,
      ...init,
    });
    if (prevented) event.preventDefault();
    window.dispatchEvent(event);
    return event;
  }

  it('runs a command once, only when its condition holds, and leaves handled or composing keys', () => {
    const run = vi.fn();
    let hasTab = false;
    const stop = installShortcuts(
      window,
      { hasActivePath: () => hasTab, hasActiveTab: () => hasTab, hasActiveText: () => false },
      run,
    );
    const ctrlW = fire({ key: 'w', ctrlKey: true });
    expect(ctrlW.defaultPrevented).toBe(false);
    expect(fire({ key: 'f', ctrlKey: true }).defaultPrevented).toBe(false);
    hasTab = true;
    expect(fire({ key: 'w', ctrlKey: true }).defaultPrevented).toBe(true);
    fire({ key: 'o', ctrlKey: true }, true);
    fire({ key: 'o', ctrlKey: true, composing: true });
    fire({ key: 'F11' });
    stop();
    fire({ key: 'F11' });
    expect(run.mock.calls).toEqual([['file-close-tab'], ['view-fullscreen']]);
  });

  it('runs nothing while a modal overlay blocks the window', () => {
    const run = vi.fn();
    let blocked = true;
    const stop = installShortcuts(
      window,
      {
        hasActivePath: () => true,
        hasActiveTab: () => true,
        hasActiveText: () => true,
        blocked: () => blocked,
      },
      run,
    );
    for (const init of [{ key: 'w', ctrlKey: true }, { key: 'o', ctrlKey: true }, { key: 'F11' }]) {
      expect(fire(init).defaultPrevented).toBe(false);
    }
    blocked = false;
    fire({ key: 'w', ctrlKey: true });
    stop();
    expect(run.mock.calls).toEqual([['file-close-tab']]);
  });
});
