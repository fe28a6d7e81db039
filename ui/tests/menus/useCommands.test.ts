// The commands at work: a menu pick, a window menu item and a key all end in the table's
// command; the window menu is built only in the desktop shell and follows the preferences.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { effectScope, nextTick, ref } from 'vue';
import type { HostEvents } from '@/ipc/events';
import type { CommandActions, CommandState } from '@/menus/commands';
import { useCommands } from '@/menus/useCommands';

const idle: CommandState = {
  hasActiveTab: false,
  hasActivePath: false,
  hasActiveText: false,
  exportBusy: false,
  careMode: false,
  flushParagraph: false,
  keepLineBreaks: true,
  colorTheme: 'system',
  readerWidth: 'fit',
};

function setup(desktop = true) {
  const calls: string[] = [];
  const actions = new Proxy({} as CommandActions, {
    get: (_target, name: string) => (arg?: string) =>
      calls.push(arg === undefined ? name : `${name}(${arg})`),
  });
  const state = ref<CommandState>({ ...idle });
  const listeners = new Map<string, (payload: unknown) => void>();
  const service = {
    install: vi.fn(async () => ({ width: 120, height: 24 })),
    setChecked: vi.fn(async () => null),
    place: vi.fn(async () => ({ width: 120, height: 24 })),
  };
  const keys = new EventTarget() as unknown as Window;
  const scope = effectScope();
  const commands = scope.run(() =>
    useCommands({
      state: () => state.value,
      actions,
      recentFiles: () => ['/docs/a.md'],
      windowMenu: service,
      isDesktop: () => desktop,
      onHostEvent: <K extends 'menu-command' | 'window-resized'>(
        event: K,
        handler: (payload: HostEvents[K]) => void,
      ) => {
        listeners.set(event, handler as (payload: unknown) => void);
        return () => listeners.delete(event);
      },
      checks: () => state.value.careMode,
      colours: () => state.value.colorTheme,
      keyTarget: keys,
    }),
  )!;
  commands.menuSlot.value = document.createElement('div');
  const press = (init: KeyboardEventInit) => {
    const event = new KeyboardEvent('keydown', { cancelable: true, ...init });
    keys.dispatchEvent(event);
    return event.defaultPrevented;
  };
  return { commands, calls, state, service, listeners, press, stop: () => scope.stop() };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('one path from every surface to a command', () => {
  it('a menu pick closes the in-page menu and runs the command', () => {
    const { commands, calls } = setup();
    commands.menuOpen.value = true;
    commands.run('view-toc');
    expect([commands.menuOpen.value, calls]).toEqual([false, ['toggleToc']]);
  });

  it('a window menu item runs the command, and a recent entry opens its file', async () => {
    const { commands, calls, listeners } = setup();
    await commands.rebuildWindowMenu();
    listeners.get('menu-command')!({ id: 'color-theme-forest' });
    listeners.get('menu-command')!({ id: 'recent-0' });
    expect(calls).toEqual(['setColorTheme(forest)', 'openFilePath(/docs/a.md)']);
  });

  it('a key runs its command only while the command may run, and stops with the returned function', () => {
    const { commands, calls, state, press } = setup();
    const stop = commands.installShortcuts();
    expect(press({ key: 'w', ctrlKey: true })).toBe(false);
    state.value = { ...state.value, hasActiveTab: true };
    expect(press({ key: 'w', ctrlKey: true })).toBe(true);
    stop();
    press({ key: 'w', ctrlKey: true });
    expect(calls).toEqual(['closeTab']);
  });

  it('the in-page sections follow the state', () => {
    const { commands, state } = setup();
    const closeTab = () => commands.sections.value[0]!.items.find((item) => item.id === 'file-close-tab')!;
    expect(closeTab().disabled).toBe(true);
    state.value = { ...state.value, hasActiveTab: true };
    expect(closeTab().disabled).toBe(false);
  });
});

describe('the window menu', () => {
  it('is built only in the desktop shell, and listens to the host only there', async () => {
    const browser = setup(false);
    await browser.commands.rebuildWindowMenu();
    expect([browser.service.install.mock.calls.length, browser.listeners.size]).toEqual([0, 0]);
    const desktop = setup(true);
    await desktop.commands.rebuildWindowMenu();
    expect(desktop.service.install).toHaveBeenCalledTimes(1);
    expect(desktop.commands.menuBarWidth.value).toBe(120);
    desktop.stop();
    expect(desktop.listeners.size).toBe(0);
  });

  it('flips its marks and takes the new colours when the preferences change', async () => {
    const { commands, state, service } = setup();
    await commands.rebuildWindowMenu();
    service.place.mockClear();
    state.value = { ...state.value, careMode: true, colorTheme: 'forest' };
    await nextTick();
    await nextTick();
    await vi.waitFor(() => expect(service.place).toHaveBeenCalledTimes(1));
    expect(service.setChecked).toHaveBeenCalledWith({
      'view-care-mode': true,
      'color-theme-system': false,
      'color-theme-forest': true,
    });
  });

  it('a menu the shell refuses leaves the other surfaces working', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { commands, service, calls } = setup();
    service.install.mockRejectedValueOnce(new Error('no menu bar'));
    await commands.rebuildWindowMenu();
    commands.run('file-open-md');
    expect(calls).toEqual(['openMarkdown']);
    expect(error).toHaveBeenCalledWith('window menu', expect.any(Error));
  });
});
