// Ties the workspace search panel to the host and the reader: the search state with the host's
// commands and events, the panel's remembered place, and opening a hit in its document.
import { nextTick, onBeforeUnmount, onMounted, ref, type Ref } from 'vue';
import { isDesktopShell } from '@/ipc/channel';
import { command } from '@/ipc/commands';
import { onHostEvent } from '@/ipc/events';
import type { DocumentRender } from '@/markdown/documentRender';
import { clampPanelWidth } from '@/reader/panelPrefs';
import { hitText, occurrenceIndex, occurrenceRange } from './hitInDocument';
import { searchPanelRecord, type SearchPanelPrefs } from './searchPanelPrefs';
import type { HitRef } from './searchResults';
import { createWorkspaceSearch } from './workspaceSearch';

// Taken when this module loads, before any document is rendered, like the find bar's.
const capturedGetSelection: (() => Selection | null) | null =
  typeof window === 'undefined' ? null : window.getSelection.bind(window);

export interface SearchPanelHooks {
  roots(): string[];
  /** Opens the document or brings its tab to the front. */
  openDocument(path: string): Promise<void>;
  /** The text of the document in front, when it is `path`. */
  frontText(path: string): string | null;
  frontView(): HTMLElement | null;
  frontRender(): DocumentRender | undefined;
  focusDocument(): void;
  /** Called just before the view is scrolled to a hit, which wins over any place being restored. */
  takeView(): void;
}

export function useSearchPanel(hooks: SearchPanelHooks) {
  const stored = searchPanelRecord.load();
  const prefs = ref<SearchPanelPrefs>(stored);
  const search = createWorkspaceSearch(
    {
      roots: hooks.roots,
      start: (args) => command('search_workspace', args),
      cancel: (searchId) => command('cancel_workspace_search', { searchId }),
      setTimer: (run, ms) => setTimeout(run, ms),
      clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
    },
    stored.options,
  );
  const focusRequest = ref(0);

  function save(): void {
    searchPanelRecord.save({ ...prefs.value, options: search.options.value });
  }

  function setShown(shown: boolean): void {
    if (prefs.value.shown === shown) return;
    prefs.value = { ...prefs.value, shown };
    save();
  }

  /** Shows the panel and puts the cursor in its query box. */
  function open(): void {
    setShown(true);
    focusRequest.value++;
  }

  function setWidth(width: number): void {
    prefs.value = { ...prefs.value, width: clampPanelWidth(width) };
  }

  function endResize(width: number): void {
    setWidth(width);
    save();
  }

  function setOption(name: 'caseSensitive' | 'wholeWord' | 'regex', value: boolean): void {
    search.setOption(name, value);
    save();
  }

  let revealing = 0;
  /** Opens the hit's document at the hit and selects the match, as find in page does. */
  async function openHit(ref: HitRef): Promise<void> {
    const file = search.results.value.files[ref.file];
    const match = file?.matches[ref.match];
    if (!file || !match) return;
    search.select(ref);
    const mine = ++revealing;
    await hooks.openDocument(file.path);
    await nextTick();
    const source = hooks.frontText(file.path);
    if (mine !== revealing || source === null) return;
    const caseSensitive = search.options.value.caseSensitive;
    const needle = hitText(match);
    const index = occurrenceIndex(source, match, caseSensitive);
    const inView = (lookup: 'exact' | 'nearest') => {
      const view = hooks.frontView();
      return view ? occurrenceRange(view, needle, index, caseSensitive, lookup) : null;
    };
    // A long document is mounted a slice at a time: wait for the slice that holds the hit.
    const range =
      inView('exact') ?? (await hooks.frontRender()?.waitFor(() => inView('exact'))) ?? inView('nearest');
    if (mine !== revealing || range === null) return;
    hooks.takeView();
    const selection = capturedGetSelection?.();
    selection?.removeAllRanges();
    selection?.addRange(range);
    const element = range.startContainer.parentElement;
    element?.scrollIntoView({ block: 'center' });
  }

  let stopEvents: (() => void) | null = null;
  onMounted(() => {
    if (isDesktopShell()) stopEvents = onHostEvent('workspace-search-results', search.onResults);
  });
  onBeforeUnmount(() => {
    stopEvents?.();
    search.dispose();
  });

  return {
    search,
    prefs: prefs as Ref<SearchPanelPrefs>,
    focusRequest,
    open,
    setShown,
    setWidth,
    endResize,
    setOption,
    openHit,
    focusDocument: hooks.focusDocument,
  };
}

export type SearchPanel = ReturnType<typeof useSearchPanel>;
