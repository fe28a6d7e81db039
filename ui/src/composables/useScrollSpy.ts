// Keeps the outline's active heading in step with the reader's scroll container. Only
// attaches and detaches: the choice of heading is `computeActiveHeading`'s.
import { nextTick, onScopeDispose, watch, type Ref } from 'vue';
import { computeActiveHeading } from '@/markdown/scrollSpy';
import { animationFrames, type AnimationFrames } from './animationFrames';

export interface ScrollSpyOptions {
  frames?: AnimationFrames;
  /** Where the headings are, when that is not the whole container. */
  headingsRoot?: Ref<HTMLElement | null>;
}

/**
 * Runs the spy when the container appears or the ids change (after the view has updated),
 * and on scrolls and changes of the headings' size at most once per frame (formulas and
 * diagrams make a document taller after it is shown, so a text that fitted the window, where
 * the last heading is the one read, may no longer fit). `onActive` receives the id to mark,
 * or null.
 */
export function useScrollSpy(
  container: Ref<HTMLElement | null>,
  ids: Ref<readonly string[]>,
  onActive: (id: string | null) => void,
  { frames = animationFrames, headingsRoot }: ScrollSpyOptions = {},
): { refresh: () => void } {
  let attachedTo: HTMLElement | null = null;
  let pendingFrame: number | null = null;
  const resizes = typeof ResizeObserver === 'function' ? new ResizeObserver(() => refreshSoon()) : null;

  function refresh(): void {
    const element = container.value;
    const within = headingsRoot?.value ?? element;
    onActive(
      element && within && ids.value.length > 0 ? computeActiveHeading(element, ids.value, within) : null,
    );
  }

  // At most once a frame, however many scrolls and size changes come in it.
  function refreshSoon(): void {
    if (pendingFrame !== null) return;
    pendingFrame = frames.request(() => {
      pendingFrame = null;
      refresh();
    });
  }

  function detach(): void {
    attachedTo?.removeEventListener('scroll', refreshSoon);
    attachedTo = null;
    if (pendingFrame !== null) frames.cancel(pendingFrame);
    pendingFrame = null;
  }

  function attach(element: HTMLElement | null): void {
    detach();
    if (!element) return;
    element.addEventListener('scroll', refreshSoon, { passive: true });
    attachedTo = element;
  }

  watch(container, attach, { immediate: true, flush: 'post' });
  watch(
    () => headingsRoot?.value ?? container.value,
    (within) => {
      resizes?.disconnect();
      if (within) resizes?.observe(within);
    },
    { immediate: true, flush: 'post' },
  );
  watch([container, ids, () => headingsRoot?.value], () => nextTick(refresh), {
    immediate: true,
    flush: 'post',
  });
  onScopeDispose(() => {
    resizes?.disconnect();
    detach();
  });

  return { refresh };
}
