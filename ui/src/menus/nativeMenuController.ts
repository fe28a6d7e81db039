// Keeps the shell's window menu in step with the reader: built whole when the root asks (at
// start, after a restore, on every tab open and close), its check marks flipped in place when
// a preference changes, the menu bar placed in the room the title bar leaves for it, and the
// items chosen in it run.
import { nextTick, ref } from 'vue';
import type { NativeMenuNode, NativeMenuPlacement } from '@/ipc/shell';
import type { CommandActions, CommandState } from './commands';
import { buildNativeMenu, nativeMenuChecks, runNativeMenuItem } from './nativeMenu';

/** The shell's menu service, as the controller uses it. */
export interface NativeMenuService {
  install(menus: NativeMenuNode[]): Promise<{ width: number; height: number }>;
  setChecked(checks: Record<string, boolean>): Promise<unknown>;
  place(placement: NativeMenuPlacement): Promise<{ width: number; height: number }>;
}

export interface NativeMenuOptions {
  service: NativeMenuService;
  state(): CommandState;
  recentFiles(): readonly string[];
  actions: Pick<CommandActions, 'openFilePath'>;
  runCommand(id: string): void;
  /** The element of the title bar the menu bar covers, and whose colours it takes. */
  slot(): HTMLElement | null;
  /** A modal overlay is up: a choice the bar still delivers is dropped. */
  blocked?(): boolean;
}

export function createNativeMenuController(options: NativeMenuOptions) {
  /** The menu bar's width, for the title bar to leave room; 0 until one is installed. */
  const barWidth = ref(0);
  let installed = false;
  let recentAtBuild: readonly string[] = [];
  // The marks the installed menu shows, so that a change sends only what differs.
  let shownChecks: Record<string, boolean> = {};

  async function rebuild(): Promise<void> {
    const state = options.state();
    const recent = [...options.recentFiles()];
    const size = await options.service.install(buildNativeMenu(state, recent));
    installed = true;
    recentAtBuild = recent;
    shownChecks = nativeMenuChecks(state);
    if (size.width !== barWidth.value) {
      barWidth.value = size.width;
      await nextTick();
    }
    await place();
  }

  /** Flips the marks that differ from the state now; nothing before the first build. */
  async function syncChecks(): Promise<void> {
    if (!installed) return;
    const wanted = nativeMenuChecks(options.state());
    const changed: Record<string, boolean> = {};
    for (const [id, checked] of Object.entries(wanted)) {
      if (shownChecks[id] !== checked) changed[id] = checked;
    }
    if (Object.keys(changed).length === 0) return;
    shownChecks = wanted;
    await options.service.setChecked(changed);
  }

  /** Puts the bar over the title bar's room, in the title bar's colours as they are now. */
  async function place(): Promise<void> {
    const slot = options.slot();
    if (!installed || !slot) return;
    const rect = slot.getBoundingClientRect();
    const style = getComputedStyle(slot);
    const size = await options.service.place({
      x: Math.max(0, Math.round(rect.left)),
      y: Math.max(0, Math.round(rect.top)),
      height: Math.max(1, Math.round(rect.height)),
      foreground: style.color,
      background: style.backgroundColor,
    });
    // Its style changes the bar's width; the room follows, where the bar already stands.
    barWidth.value = size.width;
  }

  function onMenuCommand(payload: unknown): void {
    const id = (payload as { id?: unknown } | null)?.id;
    if (typeof id !== 'string' || options.blocked?.()) return;
    runNativeMenuItem(id, recentAtBuild, options.actions, options.runCommand);
  }

  return { barWidth, rebuild, syncChecks, place, onMenuCommand };
}

export type NativeMenuController = ReturnType<typeof createNativeMenuController>;
