// Keeps each document's reading place: read off the view as the reader scrolls, kept through the
// storage door for the most recent documents, and brought back whenever a document comes to the
// front (a tab switch, a reopened document, a restart) or its text is read again after a change.
import { nextTick, onBeforeUnmount, onMounted, watch, type Ref } from 'vue';
import { isDesktopShell } from '@/ipc/channel';
import { onHostEvent } from '@/ipc/events';
import type { DocumentRender } from '@/markdown/documentRender';
import { canScrollTo, placeAt, scrollTopFor, sectionInView } from './placeInView';
import { placeOf, placesRecord, rememberPlace, type PlaceEntry, type ReadingPlace } from './placeRecord';

export interface ReadingPlaceHooks {
  container: Ref<HTMLElement | null>;
  frontView: Ref<HTMLElement | null>;
  /** The path and text of the document in front, or null. */
  front(): { path: string; content: string } | null;
  frontRender(): DocumentRender | undefined;
}

const SAVE_DELAY_MS = 400;
/** Longest the view stays hidden waiting for the part of a long document that holds the place. */
const HIDDEN_WAIT_MS = 1500;
/** Longest a place waits for its part of a long document to be mounted. */
const RENDER_WAIT_MS = 120_000;
/** How long a render that has ended may still be replaced by the one of the document in front. */
const SETTLED_GRACE_MS = 1000;

export function useReadingPlaces(hooks: ReadingPlaceHooks) {
  let places: PlaceEntry[] = placesRecord.load();
  let saveTimer: ReturnType<typeof setTimeout> | null = null;
  let shownPath: string | null = null;
  // Set while the view is being brought to a place: its scrolls are not the reader's.
  let placing = 0;
  let frame = 0;

  function saveNow(): void {
    if (saveTimer !== null) clearTimeout(saveTimer);
    saveTimer = null;
    placesRecord.save(places);
  }

  function scheduleSave(): void {
    if (saveTimer !== null) clearTimeout(saveTimer);
    saveTimer = setTimeout(saveNow, SAVE_DELAY_MS);
  }

  function recordShown(): void {
    const container = hooks.container.value;
    const view = hooks.frontView.value;
    if (placing !== 0 || shownPath === null || !container || !view) return;
    places = rememberPlace(places, shownPath, placeAt(container, view));
    scheduleSave();
  }

  function onScroll(): void {
    if (frame !== 0) return;
    frame = requestAnimationFrame(() => {
      frame = 0;
      recordShown();
    });
  }

  let token = 0;
  /**
   * Waits for `ready` while the document in front is being mounted. Its render may not exist yet
   * when the tab has just come to the front (a restart restoring several tabs), so it is looked
   * up again each frame; a render that has ended without it, or a newer placing, ends the wait.
   */
  async function untilReady(ready: () => HTMLElement | null, mine: number): Promise<HTMLElement | null> {
    const start = performance.now();
    while (mine === token && performance.now() - start < RENDER_WAIT_MS) {
      const view = ready();
      if (view) return view;
      const render = hooks.frontRender();
      if (render?.phase.value === 'rendering') {
        const found = await render.waitFor(ready);
        if (found) return found;
      } else if (render && performance.now() - start > SETTLED_GRACE_MS) {
        return null;
      }
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
    return null;
  }

  async function bringBack(): Promise<void> {
    const mine = ++token;
    placing = mine;
    await nextTick();
    const front = hooks.front();
    const container = hooks.container.value;
    if (mine !== token || !front || !container) {
      if (mine === token) placing = 0;
      return;
    }
    shownPath = front.path;
    const place: ReadingPlace | null = placeOf(places, front.path);
    const before = container.scrollTop;
    if (place === null || (place.heading === null && place.fraction === 0)) {
      container.scrollTop = 0;
    } else {
      const ready = () => {
        const view = hooks.frontView.value;
        if (!view || !sectionInView(view, place)) return null;
        // Near the end of a long document still being mounted, the place may be past the end
        // of what is there yet. Once the render is whole, the view goes as far as it can.
        if (hooks.frontRender()?.phase.value !== 'rendering') return view;
        const top = scrollTopFor(container, view, place);
        return top === null || canScrollTo(container, top) ? view : null;
      };
      let view = ready();
      if (view === null) {
        // The view stays hidden rather than showing the top and jumping, for a while at most.
        container.style.visibility = 'hidden';
        const reveal = setTimeout(() => (container.style.visibility = ''), HIDDEN_WAIT_MS);
        view = (await untilReady(ready, mine)) ?? hooks.frontView.value;
        clearTimeout(reveal);
      }
      if (mine === token && view) {
        const top = scrollTopFor(container, view, place);
        // A heading that is gone after a change keeps the view where it was.
        container.scrollTop = top ?? before;
      }
      container.style.visibility = '';
    }
    if (mine !== token) return;
    // The scroll this caused arrives in the next frame; the reader's own come after it.
    requestAnimationFrame(() => {
      if (placing === mine) placing = 0;
    });
  }

  // The document going behind keeps the place it was left at, read before the page changes.
  watch(
    () => hooks.front()?.path ?? null,
    () => recordShown(),
    { flush: 'pre' },
  );
  watch(
    [() => hooks.front()?.path ?? null, () => hooks.front()?.content, hooks.frontView, hooks.container],
    () => void bringBack(),
    { flush: 'post' },
  );

  let attached: HTMLElement | null = null;
  watch(
    hooks.container,
    (element) => {
      attached?.removeEventListener('scroll', onScroll);
      attached = element;
      element?.addEventListener('scroll', onScroll, { passive: true });
    },
    { immediate: true },
  );

  // Written at once when the window closes, as the session is: the delay would lose the last place.
  const onPageHide = () => saveNow();
  let stopCloseEvents: (() => void) | null = null;
  onMounted(() => {
    window.addEventListener('pagehide', onPageHide);
    if (isDesktopShell()) stopCloseEvents = onHostEvent('window-close-requested', onPageHide);
  });
  onBeforeUnmount(() => {
    window.removeEventListener('pagehide', onPageHide);
    stopCloseEvents?.();
    attached?.removeEventListener('scroll', onScroll);
    if (frame !== 0) cancelAnimationFrame(frame);
    if (saveTimer !== null) saveNow();
  });

  /** Another part of the page places the view (a search hit): a place still on its way is dropped. */
  function yieldView(): void {
    token++;
    placing = 0;
    const container = hooks.container.value;
    if (container) container.style.visibility = '';
  }

  return { saveNow, yieldView };
}
