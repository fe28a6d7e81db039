// One find step with the web view's find-in-window operation. The function is taken when this
// module loads, before any document is rendered, so rendered content can never stand in for it.

export type WindowFind = (
  query: string,
  caseSensitive: boolean,
  backwards: boolean,
  wrapAround: boolean,
  wholeWord: boolean,
  searchInFrames: boolean,
  showDialog: boolean,
) => boolean;

const capturedFind: WindowFind | null = (() => {
  if (typeof window === 'undefined') return null;
  const find = (window as Window & { find?: unknown }).find;
  return typeof find === 'function' ? (find.bind(window) as WindowFind) : null;
})();

const capturedGetSelection: (() => Selection | null) | null =
  typeof window === 'undefined' ? null : window.getSelection.bind(window);

/** Whether the page's selection starts inside `element` (text controls report it at the control). */
export function selectionStartsInside(element: Element | null): boolean {
  const selection = capturedGetSelection?.();
  if (!element || !selection || selection.rangeCount === 0) return false;
  return element.contains(selection.getRangeAt(0).startContainer);
}

export type FindDirection = 'forward' | 'backward';

/**
 * Selects and reveals the next (or, backward, the previous) match of the trimmed query,
 * wrapping at the end; a blank query, or a web view without find, does nothing. Returns
 * whether a search ran (and so may have moved the page's selection).
 */
export function runFindStep(
  query: string,
  find: WindowFind | null = capturedFind,
  landedInFindBar: () => boolean = () => false,
  direction: FindDirection = 'forward',
): boolean {
  const text = query.trim();
  if (text === '' || find === null) return false;
  const backwards = direction === 'backward';
  // The find field holds the query too; when wrapping around lands there, go on to the next
  // match, so that stepping never stops in the field itself.
  if (find(text, false, backwards, true, false, true, false) && landedInFindBar()) {
    find(text, false, backwards, true, false, true, false);
  }
  return true;
}

/** The page's selection, through the function taken at load. */
export function currentSelection(): Selection | null {
  return capturedGetSelection?.() ?? null;
}

/**
 * Opens every closed `details` below `root` whose hidden part holds the query (ignoring case),
 * as a browser's own find does: the web view's find never matches text it does not draw.
 */
export function openDetailsHolding(root: ParentNode | null, query: string): void {
  const text = query.trim().toLowerCase();
  if (!root || text === '') return;
  for (const details of root.querySelectorAll('details:not([open])')) {
    const hidden = [...details.childNodes].filter(
      (node) => !(node instanceof Element && node.tagName === 'SUMMARY'),
    );
    if (hidden.some((node) => (node.textContent ?? '').toLowerCase().includes(text))) {
      (details as HTMLDetailsElement).open = true;
    }
  }
}
