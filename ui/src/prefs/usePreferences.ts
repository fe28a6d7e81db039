// Ties the preferences' listeners to the page's life: the system colour scheme while the root
// is mounted, and the Ctrl+wheel zoom on whichever reading container is shown.
import { onBeforeUnmount, onMounted, watch, type Ref } from 'vue';
import type { PreferencesStore } from './preferencesStore';

export function usePreferences(prefs: PreferencesStore, readerScroll?: Ref<HTMLElement | null>): void {
  let stopScheme: () => void = () => {};
  let wheelTarget: HTMLElement | null = null;

  function detachWheel(): void {
    wheelTarget?.removeEventListener('wheel', prefs.handleReaderWheel);
    wheelTarget = null;
  }

  onMounted(() => {
    stopScheme = prefs.followSystemColorScheme();
  });

  if (readerScroll) {
    watch(
      readerScroll,
      (element) => {
        detachWheel();
        if (!element) return;
        // Not passive: the browser's own page zoom must be cancelled.
        element.addEventListener('wheel', prefs.handleReaderWheel, { passive: false });
        wheelTarget = element;
      },
      { immediate: true, flush: 'post' },
    );
  }

  onBeforeUnmount(() => {
    stopScheme();
    detachWheel();
  });
}
