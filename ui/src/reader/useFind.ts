// The find bar's state: whether it is open and the last query, which a reopened bar shows.
import { ref, watch, type Ref } from 'vue';
import type { DocumentRender } from '@/markdown/documentRender';

/** What the bar offers its owner. */
export interface FindBarHandle {
  focus(): void;
}

export function useFind(
  hasContent: Ref<boolean>,
  render: Ref<Pick<DocumentRender, 'phase' | 'whenSettled'> | undefined>,
) {
  const open = ref(false);
  const query = ref('');
  const bar = ref<FindBarHandle | null>(null);

  // The bar focuses its input when it appears; asked again while open, it takes focus back.
  function findInDocument(): void {
    if (!hasContent.value) return;
    if (open.value) bar.value?.focus();
    else open.value = true;
  }

  /** While the document in front is still being mounted, when it will be whole; otherwise null. */
  function documentWhole(): Promise<void> | null {
    const current = render.value;
    return current && current.phase.value === 'rendering' ? current.whenSettled() : null;
  }

  watch(hasContent, (has) => {
    if (!has) open.value = false;
  });

  return { open, query, bar, findInDocument, documentWhole, close: () => void (open.value = false) };
}

export type Find = ReturnType<typeof useFind>;
