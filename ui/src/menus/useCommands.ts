// The reader's commands at work: the in-page menu's state and sections, the window menu kept
// in step, and the key map. Every surface ends in `run`, which runs the table's command.
import {
  computed,
  nextTick,
  onScopeDispose,
  ref,
  shallowRef,
  watch,
  type InjectionKey,
  type WatchSource,
} from 'vue';
import type { HostEvents } from '@/ipc/events';
import { runCommand, type CommandActions, type CommandState } from './commands';
import { menuSections } from './menuSections';
import { createNativeMenuController, type NativeMenuService } from './nativeMenuController';
import { installShortcuts } from './shortcuts';

export interface CommandsOptions {
  state(): CommandState;
  actions: CommandActions;
  recentFiles(): readonly string[];
  windowMenu: NativeMenuService;
  isDesktop(): boolean;
  onHostEvent<K extends 'menu-command' | 'window-resized'>(
    event: K,
    handler: (payload: HostEvents[K]) => void,
  ): () => void;
  /** What the window menu's check marks follow. */
  checks: WatchSource;
  /** What the title bar's colours follow; the menu bar takes them. */
  colours: WatchSource;
  /** Where the key map listens. */
  keyTarget?: Pick<Window, 'addEventListener' | 'removeEventListener'>;
}

// A window menu the shell could not build leaves the reader working with the other two
// surfaces: the failure is background work, logged and not put on the error line.
const quietly = (work: Promise<unknown>) => work.catch((reason) => console.error('window menu', reason));

export function useCommands(options: CommandsOptions) {
  const menuOpen = ref(false);
  const state = computed(() => options.state());
  const sections = computed(() => menuSections(state.value));
  /** The element of the title bar the window menu's bar covers, and whose colours it takes. */
  const menuSlot = shallowRef<HTMLElement | null>(null);

  /** Closes the in-page menu, then runs the command `id`; an unknown id does nothing more. */
  function run(id: string): void {
    menuOpen.value = false;
    runCommand(id, options.actions);
  }

  const windowMenu = createNativeMenuController({
    service: options.windowMenu,
    state: () => state.value,
    recentFiles: options.recentFiles,
    actions: options.actions,
    runCommand: run,
    slot: () => menuSlot.value,
    blocked: () => state.value.blocked === true,
  });
  // An overlay coming or going turns the window menu's menus off or on again.
  watch(
    () => state.value.blocked === true,
    () => void rebuildWindowMenu(),
  );
  // The marks follow the preferences in place, without a rebuild.
  watch(options.checks, () => void quietly(windowMenu.syncChecks()));
  watch(options.colours, () => void nextTick(() => void quietly(windowMenu.place())));
  if (options.isDesktop()) {
    const stops = [
      options.onHostEvent('menu-command', windowMenu.onMenuCommand),
      options.onHostEvent('window-resized', () => void quietly(windowMenu.place())),
    ];
    onScopeDispose(() => stops.forEach((stop) => stop()));
  }

  async function rebuildWindowMenu(): Promise<void> {
    if (options.isDesktop()) await quietly(windowMenu.rebuild());
  }

  return {
    state,
    menuOpen,
    sections,
    run,
    menuSlot,
    menuBarWidth: windowMenu.barWidth,
    rebuildWindowMenu,
    installShortcuts: () => installShortcuts(options.keyTarget ?? window, () => state.value, run),
  };
}

export type Commands = ReturnType<typeof useCommands>;

export const COMMANDS_KEY: InjectionKey<Commands> = Symbol('commands');
