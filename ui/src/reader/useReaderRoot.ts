// Ties the reader's root state to the page's life: the start sequence in its order when the
// root mounts, and every listener and timer it started removed when it unmounts.
import { onBeforeUnmount, onMounted, watch } from 'vue';
import { onHostEvent } from '@/ipc/events';
import { windowOps } from '@/ipc/shell';
import type { ReaderStore } from './readerStore';

// Taken at load (see markdown/findInPage.ts for why globals are never looked up later).
const addWindowListener = window.addEventListener.bind(window);
const removeWindowListener = window.removeEventListener.bind(window);

/** What the other features do at start; each listener returns the function that stops it. */
export interface ReaderStartSteps {
  /** Applies the stored theme before anything is drawn. */
  applyThemePrefs(): void;
  listenWorkspaceChanges(): () => void;
  listenDocumentChanges(): () => void;
  /** Tells the host which document to watch (empty: none). */
  syncDocumentWatch(path: string): void;
  /** Puts care mode back on when it was on at the last run. */
  applyCareModeAtStartup(): void;
  rebuildWindowMenu(): Promise<void>;
  installShortcuts(): () => void;
  /** The one update check a few seconds after start. */
  scheduleStartupUpdateCheck(): () => void;
}

export interface ReaderRootOptions {
  isDesktop: () => boolean;
  steps: ReaderStartSteps;
}

export function useReaderRoot(store: ReaderStore, options: ReaderRootOptions): void {
  const cleanups: (() => void)[] = [];
  let unmounted = false;

  const onUnload = () => store.writeSessionNow();

  // A step that fails does not keep the later ones from running: a reader whose workspace
  // could not be restored must still take its launch file and be closable. Start steps are
  // background work; their failures are logged, not put on the error line.
  async function step(run: () => unknown): Promise<void> {
    try {
      await run();
    } catch (reason) {
      console.error('start step failed', reason);
    }
  }

  function keep(stop: () => void): void {
    if (unmounted) stop();
    else cleanups.push(stop);
  }

  async function start(): Promise<void> {
    const steps = options.steps;
    const desktop = options.isDesktop();
    await step(() => steps.applyThemePrefs());
    await step(() => store.restoreSession());
    if (unmounted) return;
    // From here on the session in memory is whole, so a page that goes away writes it: a
    // window closed while the rest of the start sequence runs keeps the launch file's tab.
    addWindowListener('pagehide', onUnload);
    keep(() => removeWindowListener('pagehide', onUnload));
    // The launch document is painted before the steps nobody sees; the watch sync below
    // takes it in, since it is in front by then.
    if (desktop) {
      try {
        await store.openLaunchFile();
      } catch (reason) {
        store.reportError(reason);
      }
      if (unmounted) return;
    }
    await step(() => keep(steps.listenWorkspaceChanges()));
    await step(() => keep(steps.listenDocumentChanges()));
    await step(() => steps.syncDocumentWatch(store.activePath.value));
    // From here on the host follows whichever document is in front.
    keep(watch(store.activePath, (path) => steps.syncDocumentWatch(path)));
    await step(() => steps.applyCareModeAtStartup());
    await step(() => steps.rebuildWindowMenu());
    if (unmounted) return;
    if (desktop) {
      keep(
        onHostEvent('window-close-requested', () => {
          try {
            store.writeSessionNow();
          } finally {
            void windowOps.destroy().catch(() => {});
          }
        }),
      );
      // Without the interception the window closes at once, and the session written on
      // every change is at most one timer behind: nothing the reader needs to be told.
      void windowOps.interceptClose(true).catch(() => {});
      keep(() => void windowOps.interceptClose(false).catch(() => {}));
      keep(onHostEvent('window-file-drop', ({ paths }) => void store.handleDrop(paths)));
    }
    await step(() => keep(steps.installShortcuts()));
    if (desktop) await step(() => keep(steps.scheduleStartupUpdateCheck()));
  }

  onMounted(() => {
    void start();
  });

  onBeforeUnmount(() => {
    unmounted = true;
    while (cleanups.length > 0) cleanups.pop()!();
    store.dispose();
  });
}
