// The reader views the page keeps, one per recently shown tab, and which one is in front.
// Views behind keep the width they had when they went behind (or less, if the page becomes
// narrower), so widening the window or hiding a panel lays out only the document in front.
import { computed, shallowReactive, shallowRef, watch, type Ref } from 'vue';
import { bringToFront, keepOnlyOpen, NO_KEPT_VIEWS, type KeptViews } from './keptViews';
import type { DocumentTab } from './tabs';

export function useKeptViews(
  tabs: Ref<readonly DocumentTab[]>,
  frontId: Ref<string | null>,
  /** Whether the front tab's document is on the page at all. */
  shown: Ref<boolean>,
  max: number,
) {
  const views = shallowRef<KeptViews>(NO_KEPT_VIEWS);
  watch(
    [frontId, shown],
    ([id, isShown]) => {
      if (id !== null && isShown) views.value = bringToFront(views.value, id, max);
    },
    { immediate: true },
  );
  watch(
    () => tabs.value.map((tab) => tab.id),
    (open) => {
      views.value = keepOnlyOpen(views.value, new Set(open));
    },
  );

  const keptTabs = computed(() =>
    views.value.order.flatMap((id) => tabs.value.find((tab) => tab.id === id) ?? []),
  );

  const elements = shallowReactive(new Map<string, HTMLElement>());
  const refSetters = new Map<string, (element: unknown) => void>();
  /** A stable template ref for the view of tab `id`. */
  function viewRef(id: string): (element: unknown) => void {
    let setter = refSetters.get(id);
    if (!setter) {
      setter = (element) => {
        if (element instanceof HTMLElement) elements.set(id, element);
        else {
          elements.delete(id);
          refSetters.delete(id);
        }
      };
      refSetters.set(id, setter);
    }
    return setter;
  }
  const frontView = computed(() => (frontId.value === null ? null : (elements.get(frontId.value) ?? null)));

  const frozenWidths = shallowReactive(new Map<string, number>());
  // Taken before the page changes, while the view going behind is still laid out in front.
  watch(frontId, (next, previous) => {
    const leaving = previous === null || previous === undefined ? undefined : elements.get(previous);
    if (previous && leaving) frozenWidths.set(previous, leaving.getBoundingClientRect().width);
    if (next !== null) frozenWidths.delete(next);
  });
  function viewStyle(id: string): Record<string, string> | undefined {
    const width = id === frontId.value ? undefined : frozenWidths.get(id);
    // Never wider than the page, which would let the reader scroll sideways into nothing.
    return width === undefined ? undefined : { width: `min(${width}px, 100%)` };
  }

  return { keptTabs, viewRef, frontView, viewStyle };
}
