// A document brought to the front (opened from the dialog, a tab, a link or the workspace
// tree) takes the keyboard focus, so PageUp, PageDown, Space, Home, End and the arrows scroll
// it at once.
import { nextTick, watch, type Ref } from 'vue';

/** `shownId` is the id of the document shown in front, or null while none is. */
export function useDocumentFocus(scroller: Ref<HTMLElement | null>, shownId: () => string | null): void {
  watch(shownId, async (id) => {
    if (id === null) return;
    await nextTick();
    scroller.value?.focus({ preventScroll: true });
  });
}
