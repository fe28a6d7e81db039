// Ties the reader's root state to the page's life: the start sequence in its order when the
// root mounts, and every listener and timer it started removed when it unmounts.
import { onBeforeUnmount, onMounted, watch } from 'vue';
import { onHostEvent } from '@/ipc/events';
import { windowOps } from '@/ipc/shell';
import type { ReaderStore } from './readerStore';

// Taken at load (see markdown/findInPage.ts for why globals are never looked up later).
const addWindowListener = window.addEventListener.bind(window);
const removeWindowListener = window.removeEventListener.bind(window);

export interface ReaderRootOptions {
  isDesktop: () => boolean;
}

export function useReaderRoot(store: ReaderStore, options: ReaderRootOptions): void {
  const cleanups: (() => void)[] = [];
  let unmounted = false;

  const onUnload = () => store.writeSessionNow();

  // A step that fails does not keep the later ones from running: a reader whose workspace
  // could not be restored must still take its launch file and be closable.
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
    const { extensions } = store;
    const desktop = options.isDesktop();
    await step(() => extensions.applyThemePrefs());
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
    await step(() => keep(extensions.listenWorkspaceChanges()));
    await step(() => keep(extensions.listenDocumentChanges()));
    await step(() => extensions.syncDocumentWatch(store.activePath.value));
    // From here on the host follows whichever document is in front.
    keep(watch(store.activePath, (path) => store.extensions.syncDocumentWatch(path)));
    await step(() => extensions.applyCareModeAtStartup());
    await step(() => extensions.rebuildNativeMenu());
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
      void windowOps.interceptClose(true).catch(() => {});
      keep(() => void windowOps.interceptClose(false).catch(() => {}));
      keep(onHostEvent('window-file-drop', ({ paths }) => void store.handleDrop(paths)));
    }
    await step(() => keep(extensions.installShortcuts()));
    if (desktop) await step(() => keep(extensions.scheduleStartupUpdateCheck()));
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
