// Below about 900 px the side panels fold into the rail, so the text keeps at least ~480 px;
// they come back when the window widens. Folding changes nothing that is remembered: a panel
// unfolded from the rail while narrow shows on its own, for as long as the window stays so.
import { computed, onScopeDispose, ref, watch, type ComputedRef, type InjectionKey, type Ref } from 'vue';
import type { PanelName } from './readerStore';

export const NARROW_WINDOW_PX = 900;

export interface PanelFlags {
  fileTree: boolean;
  toc: boolean;
}

/** The panels shown: the remembered ones, or while narrow only the one unfolded. */
export function shownPanels(remembered: PanelFlags, narrow: boolean, unfolded: PanelName | null): PanelFlags {
  if (!narrow) return { fileTree: remembered.fileTree, toc: remembered.toc };
  return { fileTree: unfolded === 'fileTree', toc: unfolded === 'toc' };
}

/** Whether the window is narrower than the panels leave room for, following its resizes. */
export function useNarrowWindow(widthPx = NARROW_WINDOW_PX): Readonly<Ref<boolean>> {
  const narrow = ref(false);
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return narrow;
  const query = window.matchMedia(`(max-width: ${widthPx - 0.02}px)`);
  const update = () => (narrow.value = query.matches);
  update();
  query.addEventListener('change', update);
  onScopeDispose(() => query.removeEventListener('change', update));
  return narrow;
}

export interface PanelLayout {
  /** The panels shown now. */
  shown: ComputedRef<PanelFlags>;
  /** Shows or hides a panel: the remembered flag, or while narrow only for now. */
  show(panel: PanelName, show: boolean): void;
}

export const PANEL_LAYOUT: InjectionKey<PanelLayout> = Symbol('panel layout');

export function createPanelLayout(
  remembered: PanelFlags,
  setRemembered: (panel: PanelName, shown: boolean) => void,
  narrow: Readonly<Ref<boolean>> = useNarrowWindow(),
): PanelLayout {
  const unfolded = ref<PanelName | null>(null);
  watch(narrow, () => (unfolded.value = null));
  const shown = computed(() => shownPanels(remembered, narrow.value, unfolded.value));
  function show(panel: PanelName, visible: boolean): void {
    if (!narrow.value) setRemembered(panel, visible);
    else if (visible) unfolded.value = panel;
    else if (unfolded.value === panel) unfolded.value = null;
  }
  return { shown, show };
}
