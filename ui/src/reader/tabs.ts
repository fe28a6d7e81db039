// Open documents and the rules for closing them, as plain functions over the tab list.

export interface DocumentTab {
  id: string;
  path: string;
  encoding: string;
  content: string;
}

export interface TabsState {
  tabs: DocumentTab[];
  activeId: string | null;
}

/**
 * Closes one tab. The active tab's place goes to its right neighbour, else its left one.
 * Null when the id is not open.
 */
export function closeTab(state: TabsState, id: string): TabsState | null {
  const index = state.tabs.findIndex((tab) => tab.id === id);
  if (index < 0) return null;
  const tabs = state.tabs.filter((tab) => tab.id !== id);
  if (state.activeId !== id) return { tabs, activeId: state.activeId };
  return { tabs, activeId: (tabs[index] ?? tabs[index - 1])?.id ?? null };
}

/** Keeps the given tabs in their order; `preferred` stays active when kept, else the first. */
export function keepOnly(state: TabsState, keep: ReadonlySet<string>, preferred: string): TabsState {
  const tabs = state.tabs.filter((tab) => keep.has(tab.id));
  const activeId = tabs.some((tab) => tab.id === preferred) ? preferred : (tabs[0]?.id ?? null);
  return { tabs, activeId };
}

export type CloseScope = 'before' | 'after' | 'others';

/** Which tabs a context-menu close keeps, or null when it would close nothing. */
export function tabsKeptBy(tabs: readonly DocumentTab[], id: string, scope: CloseScope): Set<string> | null {
  const index = tabs.findIndex((tab) => tab.id === id);
  if (index < 0) return null;
  const ids = tabs.map((tab) => tab.id);
  switch (scope) {
    case 'before':
      return index === 0 ? null : new Set(ids.slice(index));
    case 'after':
      return index === tabs.length - 1 ? null : new Set(ids.slice(0, index + 1));
    case 'others':
      return tabs.length < 2 ? null : new Set([id]);
  }
}

/** Which context-menu closes are possible on the tab at `index` of `count` tabs. */
export function closeScopesEnabled(index: number, count: number): Record<CloseScope, boolean> {
  return { before: index > 0, after: index < count - 1, others: count > 1 };
}
