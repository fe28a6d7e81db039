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

  async function start(): Promise<void> {
    const { extensions } = store;
    const desktop = options.isDesktop();
    extensions.applyThemePrefs();
    await store.restoreSession();
    if (unmounted) return;
    cleanups.push(extensions.listenWorkspaceChanges());
    cleanups.push(extensions.listenDocumentChanges());
    extensions.syncDocumentWatch(store.activePath.value);
    // From here on the host follows whichever document is in front.
    cleanups.push(watch(store.activePath, (path) => store.extensions.syncDocumentWatch(path)));
    if (desktop) {
      try {
        await store.openLaunchFile();
      } catch (reason) {
        store.reportError(reason);
      }
      if (unmounted) return;
    }
    extensions.applyCareModeAtStartup();
    await extensions.rebuildNativeMenu().catch(() => {});
    if (unmounted) return;
    if (desktop) {
      cleanups.push(
        onHostEvent('window-close-requested', () => {
          try {
            store.writeSessionNow();
          } finally {
            void windowOps.destroy().catch(() => {});
          }
        }),
      );
      void windowOps.interceptClose(true).catch(() => {});
      cleanups.push(() => void windowOps.interceptClose(false).catch(() => {}));
      cleanups.push(onHostEvent('window-file-drop', ({ paths }) => void store.handleDrop(paths)));
    }
    addWindowListener('pagehide', onUnload);
    cleanups.push(() => removeWindowListener('pagehide', onUnload));
    cleanups.push(extensions.installShortcuts());
    if (desktop) cleanups.push(extensions.scheduleStartupUpdateCheck());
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
