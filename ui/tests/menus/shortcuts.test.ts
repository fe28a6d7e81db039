import { describe, expect, it, vi } from 'vitest';
import type { CommandState } from '@/menus/commands';
import { installShortcuts, shortcutCommandFor } from '@/menus/shortcuts';

const press = (key: string, mods: string = '') => ({
  key,
  ctrlKey: mods.includes('c'),
  metaKey: mods.includes('m'),
  shiftKey: mods.includes('s'),
  altKey: mods.includes('a'),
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
    // Keys the window menu shows beside entries not offered yet run nothing.
    [press('p', 'c'), null],
    [press('F5'), 'file-reload'],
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
    [press('F', 'cs'), 'view-workspace-find'],
    [press('ArrowLeft', 'a'), 'view-link-back'],
    [press('ArrowRight', 'a'), 'view-link-forward'],
    [press('ArrowLeft'), null],
    [press('ArrowLeft', 'ac'), null],
    [press('ArrowLeft', 'as'), null],
    [press('ArrowUp', 'a'), null],
    [press('F11', 'a'), 'view-fullscreen'],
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
    const state = (): CommandState => ({
      hasActivePath: hasTab,
      hasActiveTab: hasTab,
      hasActiveText: false,
      exportBusy: false,
      careMode: false,
      flushParagraph: false,
      keepLineBreaks: true,
      colorTheme: 'system',
      readerWidth: 'fit',
    });
    const stop = installShortcuts(window, state, run);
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
});

describe('while an overlay blocks the window', () => {
  it('runs no key, and leaves Ctrl+Home and Ctrl+End to a text field', () => {
    const run = vi.fn();
    let state: CommandState = {
      hasActiveTab: true,
      hasActivePath: true,
      hasActiveText: true,
      exportBusy: false,
      careMode: false,
      flushParagraph: false,
      keepLineBreaks: true,
      colorTheme: 'system',
      readerWidth: 'fit',
      blocked: true,
    };
    const stop = installShortcuts(window, () => state, run);
    const fire = (init: KeyboardEventInit, target: EventTarget = window) => {
      const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
      target.dispatchEvent(event);
      return event;
    };
    expect(fire({ key: 'w', ctrlKey: true }).defaultPrevented).toBe(false);
    expect(fire({ key: 'F11' }).defaultPrevented).toBe(false);
    state = { ...state, blocked: false };
    const field = document.createElement('input');
    document.body.append(field);
    expect(fire({ key: 'End', ctrlKey: true }, field).defaultPrevented).toBe(false);
    fire({ key: 'End', ctrlKey: true });
    fire({ key: 'w', ctrlKey: true });
    stop();
    field.remove();
    expect(run.mock.calls).toEqual([['view-document-end'], ['file-close-tab']]);
  });
});
