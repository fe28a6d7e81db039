// The outline's active heading and the jumps to a heading: the scroll spy marks the heading
// being read; a jump marks its target and scrolls to it, once it is in the page.
import { ref, type Ref } from 'vue';
import { useScrollSpy } from '@/composables/useScrollSpy';
import type { AnimationFrames } from '@/composables/animationFrames';
import type { DocumentRender } from '@/markdown/documentRender';
import { elementById } from '@/markdown/elementById';

export interface HeadingNavigationOptions {
  /** The reader's scroll container. */
  container: Ref<HTMLElement | null>;
  /** The view in front; views of other tabs stay in the page behind it, possibly with the same ids. */
  frontView: Ref<HTMLElement | null>;
  outlineIds: Ref<readonly string[]>;
  render: Ref<Pick<DocumentRender, 'waitFor'> | undefined>;
  frames?: AnimationFrames;
}

export function useHeadingNavigation(options: HeadingNavigationOptions) {
  const activeHeading = ref<string | null>(null);
  useScrollSpy(
    options.container,
    options.outlineIds,
    (id) => {
      activeHeading.value = id;
    },
    { headingsRoot: options.frontView, ...(options.frames ? { frames: options.frames } : {}) },
  );

  // A heading below the part of a long document mounted so far is scrolled to once it is in;
  // a later jump supersedes one still waiting.
  let navigation = 0;
  async function navigate(id: string): Promise<void> {
    activeHeading.value = id;
    const container = options.container.value;
    if (!container) return;
    const mine = ++navigation;
    const lookup = () => elementById(options.frontView.value ?? container, id);
    const heading = lookup() ?? (await options.render.value?.waitFor(lookup)) ?? null;
    if (mine === navigation) heading?.scrollIntoView({ behavior: 'smooth', block: 'start' });
  }

  return { activeHeading, navigate };
}
