// Which tabs keep a reader view in the page. A view that goes behind stays laid out, clipped
// to nothing, so that coming back to its tab costs a repaint rather than building and laying
// out the whole document again. Views keep their place in the page while they live: moving a
// view's nodes would throw its layout away just the same.

export interface KeptViews {
  /** Tab ids in page order. */
  readonly order: readonly string[];
  /** The same ids, the most recently in front last. */
  readonly recency: readonly string[];
}

export const NO_KEPT_VIEWS: KeptViews = { order: [], recency: [] };

/**
 * Puts `id` in front: kept if it was, otherwise added at the end of the page, letting go of
 * the view longest behind when more than `max` would be kept.
 */
export function bringToFront(views: KeptViews, id: string, max: number): KeptViews {
  const recency = [...views.recency.filter((kept) => kept !== id), id];
  if (views.order.includes(id)) return { order: views.order, recency };
  const evicted = new Set(recency.slice(0, Math.max(0, recency.length - Math.max(1, max))));
  return {
    order: [...views.order, id].filter((kept) => !evicted.has(kept)),
    recency: recency.filter((kept) => !evicted.has(kept)),
  };
}

/** Lets go of the views of tabs that are no longer open. */
export function keepOnlyOpen(views: KeptViews, open: ReadonlySet<string>): KeptViews {
  if (views.order.every((id) => open.has(id))) return views;
  return {
    order: views.order.filter((id) => open.has(id)),
    recency: views.recency.filter((id) => open.has(id)),
  };
}
