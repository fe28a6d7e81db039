// Which heading the reader is in: the last one whose top has passed a line 56px below the top
// of the scroll container (the headings' scroll margin), or the last heading at the very end.
import { elementById } from './elementById';
import { lastPassed } from './lastPassed';

/** How far below the container's top a heading counts as reached, in pixels. */
export const HEADING_THRESHOLD_PX = 56;
/** How close to the end the container counts as scrolled to its end, in pixels. */
export const END_SLACK_PX = 4;
/**
 * Layout puts headings at fractional positions while scroll offsets are whole pixels, so a
 * heading scrolled exactly to its scroll margin can end a fraction of a pixel below the line.
 * It still counts as reached; otherwise a click in the outline would mark the heading before.
 */
export const SUBPIXEL_SLACK_PX = 1;

export interface ScrollMetrics {
  scrollTop: number;
  clientHeight: number;
  scrollHeight: number;
  /** The container's top edge in window coordinates. */
  containerTop: number;
}

/**
 * The active id given the container's metrics and a way to find a heading's top edge (null
 * when the heading is not on the page). Headings are in document order, so their tops only
 * grow: a binary search finds the last one reached with a few lookups, however long the
 * outline (a linear walk asked thousands of tops on every scroll of a long document). A walk
 * on from there settles headings missing from the page in between, as a walk from the start
 * would.
 */
export function pickActiveHeading(
  metrics: ScrollMetrics,
  ids: readonly string[],
  headingTop: (id: string) => number | null,
): string | null {
  if (ids.length === 0) return null;
  if (metrics.scrollTop + metrics.clientHeight >= metrics.scrollHeight - END_SLACK_PX) {
    return ids[ids.length - 1]!;
  }
  const threshold = metrics.containerTop + HEADING_THRESHOLD_PX + SUBPIXEL_SLACK_PX;
  const reached = (index: number) => {
    const top = headingTop(ids[index]!);
    return top !== null && top <= threshold;
  };
  const found = lastPassed(ids.length, reached);
  let active = ids[Math.max(found, 0)]!;
  for (let index = found + 1; index < ids.length; index++) {
    const top = headingTop(ids[index]!);
    if (top === null) continue;
    if (top > threshold) break;
    active = ids[index]!;
  }
  return active;
}

/**
 * The id to mark in the outline for the reader's scroll container, or null. Headings are
 * looked up below `within`, the container unless it holds more than the document in front.
 */
export function computeActiveHeading(
  container: HTMLElement,
  ids: readonly string[],
  within: ParentNode = container,
): string | null {
  return pickActiveHeading(
    {
      scrollTop: container.scrollTop,
      clientHeight: container.clientHeight,
      scrollHeight: container.scrollHeight,
      containerTop: container.getBoundingClientRect().top,
    },
    ids,
    (id) => elementById(within, id)?.getBoundingClientRect().top ?? null,
  );
}
