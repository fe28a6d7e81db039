// Keeping an item visible inside one scrolling element with the least movement. The outline
// does this itself rather than with scrollIntoView, which in Chromium cancels a smooth
// scroll running in another element (the reader's, after an outline click).

export interface ScrollView {
  scrollTop: number;
  /** The visible height. */
  height: number;
}

export interface ItemSpan {
  /** The item's top within the scrolled content (not the viewport). */
  top: number;
  height: number;
}

/** The scroll offset that shows the whole item (its top, if it is taller than the view). */
export function nearestScrollTop(view: ScrollView, item: ItemSpan): number {
  const bottom = item.top + item.height;
  if (item.top < view.scrollTop || item.height > view.height) return item.top;
  if (bottom > view.scrollTop + view.height) return bottom - view.height;
  return view.scrollTop;
}

/** The nearest ancestor of `element` that `accepts`. */
function closestAncestor(element: HTMLElement, accepts: (node: HTMLElement) => boolean): HTMLElement | null {
  for (let node = element.parentElement; node; node = node.parentElement) if (accepts(node)) return node;
  return null;
}

function scrollsOverflow(node: HTMLElement): boolean {
  const overflow = node.ownerDocument.defaultView?.getComputedStyle(node).overflowY;
  return overflow === 'auto' || overflow === 'scroll';
}

/** The nearest ancestor of `element` that scrolls its content when it overflows. */
export function scrollContainerOf(element: HTMLElement): HTMLElement | null {
  return closestAncestor(element, scrollsOverflow);
}

/** The nearest ancestor of `element` that overflows and so scrolls it now. */
function scrollingAncestor(element: HTMLElement): HTMLElement | null {
  return closestAncestor(element, (node) => scrollsOverflow(node) && node.scrollHeight > node.clientHeight);
}

/** Scrolls the element's nearest scrolling ancestor, and only that one, to show it. */
export function revealInScrollingAncestor(element: HTMLElement): void {
  const scroller = scrollingAncestor(element);
  if (!scroller) return;
  const contentTop = scroller.getBoundingClientRect().top + scroller.clientTop;
  const rect = element.getBoundingClientRect();
  const target = nearestScrollTop(
    { scrollTop: scroller.scrollTop, height: scroller.clientHeight },
    { top: rect.top - contentTop + scroller.scrollTop, height: rect.height },
  );
  if (target !== scroller.scrollTop) scroller.scrollTop = target;
}

/**
 * Whether the end of `element` is less than `ahead` pixels below the visible part of
 * `scroller`, the element that scrolls it; also when all of it fits.
 */
export function scrolledNearEnd(element: HTMLElement, scroller: HTMLElement, ahead: number): boolean {
  if (scroller.scrollHeight <= scroller.clientHeight) return true;
  const visibleBottom = scroller.getBoundingClientRect().top + scroller.clientTop + scroller.clientHeight;
  return element.getBoundingClientRect().bottom - visibleBottom < ahead;
}
