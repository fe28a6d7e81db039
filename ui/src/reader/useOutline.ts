// The outline of the document in front, read from the render its view holds. A document just
// opened has no outline until its first screen is rendered; if the panel was showing, it keeps
// its place (empty) until then, so the document column does not jump away and back for a
// document with headings.
import { computed, ref, watch, type Ref } from 'vue';
import type { DocumentRender } from '@/markdown/documentRender';
import type { OutlineGrowth } from '@/markdown/outline';

type OutlineSource = Pick<DocumentRender, 'outline' | 'phase' | 'slices'>;

/** `shown`: whether the document in front is on the page at all (not blank, not restoring). */
export function useOutline(render: Ref<OutlineSource | undefined>, shown: Ref<boolean>) {
  const outline = computed(() => (shown.value ? (render.value?.outline.value ?? []) : []));
  const awaitingFirstScreen = computed(() => {
    if (!shown.value) return false;
    const current = render.value;
    return (
      current === undefined || (current.phase.value === 'rendering' && current.slices.value.length === 0)
    );
  });
  const panelHeld = ref(false);
  watch(
    [() => outline.value.length > 0, awaitingFirstScreen],
    ([headings, awaiting]) => {
      if (!awaiting) panelHeld.value = headings;
      else if (headings) panelHeld.value = true;
    },
    { immediate: true },
  );
  /** Whether the outline panel has a place: headings, or a first screen still to come after some. */
  const hasOutline = computed(
    () => outline.value.length > 0 || (awaitingFirstScreen.value && panelHeld.value),
  );
  const outlineIds = computed(() => outline.value.map((entry) => entry.id));
  const growth = computed<OutlineGrowth>(() =>
    render.value?.phase.value === 'rendering' ? 'growing' : 'whole',
  );
  return { outline, hasOutline, outlineIds, growth };
}

export type Outline = ReturnType<typeof useOutline>;
