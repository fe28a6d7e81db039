// The workspace search panel's state: the query and its toggles, the search in front and its
// results. Typing starts a search once the input has been still for a moment; a new search
// cancels the one before, and events of any other search are ignored.
import { ref, shallowRef } from 'vue';
import {
  applyResultsEvent,
  failedSearch,
  NO_RESULTS,
  runningSearch,
  stepHit,
  type HitRef,
  type SearchOptions,
  type SearchResults,
  type SearchResultsEvent,
} from './searchResults';

export const SEARCH_DEBOUNCE_MS = 200;

export interface SearchRequestArgs extends SearchOptions {
  roots: string[];
  query: string;
  searchId: string;
}

export interface WorkspaceSearchDeps {
  roots(): string[];
  start(args: SearchRequestArgs): Promise<unknown>;
  cancel(searchId: string): Promise<unknown>;
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(timer: unknown): void;
}

export type SearchOptionName = keyof SearchOptions;

export function createWorkspaceSearch(deps: WorkspaceSearchDeps, initialOptions?: Partial<SearchOptions>) {
  const query = ref('');
  const options = ref<SearchOptions>({
    caseSensitive: false,
    wholeWord: false,
    regex: false,
    ...initialOptions,
  });
  const results = shallowRef<SearchResults>(NO_RESULTS);
  const selected = ref<HitRef | null>(null);
  let nextId = 1;
  let timer: unknown = null;

  function clearPending(): void {
    if (timer !== null) deps.clearTimer(timer);
    timer = null;
  }

  function cancelRunning(): void {
    const current = results.value;
    if (current.phase === 'running' && current.searchId !== null) {
      void deps.cancel(current.searchId).catch(() => undefined);
    }
  }

  /** Starts the search for the query as it stands, ending the one before. */
  function searchNow(): void {
    clearPending();
    cancelRunning();
    selected.value = null;
    const roots = deps.roots();
    if (query.value.trim() === '' || roots.length === 0) {
      results.value = NO_RESULTS;
      return;
    }
    const searchId = String(nextId++);
    results.value = runningSearch(searchId);
    deps.start({ roots, query: query.value, ...options.value, searchId }).catch((reason: unknown) => {
      if (results.value.searchId !== searchId) return;
      results.value = failedSearch(searchId, reason instanceof Error ? reason.message : String(reason));
    });
  }

  function schedule(): void {
    clearPending();
    timer = deps.setTimer(() => {
      timer = null;
      searchNow();
    }, SEARCH_DEBOUNCE_MS);
  }

  function setQuery(text: string): void {
    if (text === query.value) return;
    query.value = text;
    schedule();
  }

  function setOption(name: SearchOptionName, value: boolean): void {
    if (options.value[name] === value) return;
    options.value = { ...options.value, [name]: value };
    if (query.value.trim() !== '') searchNow();
  }

  function onResults(event: SearchResultsEvent): void {
    results.value = applyResultsEvent(results.value, event, deps.roots());
  }

  function select(ref: HitRef | null): void {
    selected.value = ref;
  }

  function step(direction: 1 | -1): HitRef | null {
    selected.value = stepHit(results.value, selected.value, direction);
    return selected.value;
  }

  function dispose(): void {
    clearPending();
    cancelRunning();
  }

  return {
    query,
    options,
    results,
    selected,
    setQuery,
    setOption,
    searchNow,
    onResults,
    select,
    step,
    dispose,
  };
}

export type WorkspaceSearch = ReturnType<typeof createWorkspaceSearch>;
