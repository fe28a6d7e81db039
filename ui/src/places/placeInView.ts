// Reading a place off the view and scrolling the view back to one.
import { elementById } from '@/markdown/elementById';
import { lastPassed } from '@/markdown/lastPassed';
import type { ReadingPlace } from './placeRecord';

const HEADINGS = 'h1[id], h2[id], h3[id], h4[id], h5[id], h6[id]';

/** Top of `element` in the scroll content of `container`, in pixels. */
function contentTop(container: HTMLElement, element: Element): number {
  return element.getBoundingClientRect().top - container.getBoundingClientRect().top + container.scrollTop;
}

/**
 * The place at the top of the visible part of `container`. It is read on every scroll, so
 * only the headings around the top are measured: headings are in document order and their
 * tops only grow, and a binary search finds the last one passed (measuring thousands of
 * headings each frame made scrolling a long document stutter).
 */
export function placeAt(container: HTMLElement, view: HTMLElement): ReadingPlace {
  const at = container.scrollTop;
  if (at <= 0) return { heading: null, fraction: 0 };
  const headings = view.querySelectorAll(HEADINGS);
  // A heading scrolled to the very top counts as passed.
  const passed = lastPassed(headings.length, (index) => contentTop(container, headings[index]!) <= at + 1);
  const viewTop = contentTop(container, view);
  const top = passed < 0 ? viewTop : contentTop(container, headings[passed]!);
  const bottom =
    passed + 1 < headings.length
      ? contentTop(container, headings[passed + 1]!)
      : viewTop + view.getBoundingClientRect().height;
  const height = bottom - top;
  return {
    heading: passed < 0 ? null : headings[passed]!.id,
    fraction: height > 0 ? Math.min(1, Math.max(0, (at - top) / height)) : 0,
  };
}

/**
 * The scroll position that shows `place`, or null while its heading is not in the view (a slice
 * of a long document still to come, or a heading that is gone). A section runs from its heading
 * (the top of the view for the part before the first) to the next heading or the end of the view;
 * only those two are measured, as this is asked again each time a slice of a long document lands.
 */
export function scrollTopFor(container: HTMLElement, view: HTMLElement, place: ReadingPlace): number | null {
  const headings = [...view.querySelectorAll(HEADINGS)];
  const at = place.heading === null ? -1 : headings.findIndex((heading) => heading.id === place.heading);
  if (place.heading !== null && at < 0) return null;
  const viewTop = contentTop(container, view);
  const top = at < 0 ? viewTop : contentTop(container, headings[at]!);
  const next = headings[at + 1];
  const bottom = next ? contentTop(container, next) : viewTop + view.getBoundingClientRect().height;
  return Math.round(top + place.fraction * (bottom - top));
}

/**
 * Whether the view can be scrolled as far as `top` yet. While the part of a long document below
 * a place is still to come, its scroll position may lie past the end of what is there: the view
 * would stop short and read back as another place.
 */
export function canScrollTo(container: HTMLElement, top: number): boolean {
  return top <= container.scrollHeight - container.clientHeight;
}

/** Whether the view holds the heading of `place` (the top always). */
export function holdsHeading(view: HTMLElement, place: ReadingPlace): boolean {
  return place.heading === null || elementById(view, place.heading) !== null;
}

/**
 * Whether the whole section of `place` is in the view: its heading and the one after it, so the
 * share of its height means what it meant. The last section is whole once the render is.
 */
export function sectionInView(view: HTMLElement, place: ReadingPlace): boolean {
  const headings = [...view.querySelectorAll(HEADINGS)];
  if (place.heading === null) return headings.length > 0;
  const at = headings.findIndex((heading) => heading.id === place.heading);
  return at >= 0 && at + 1 < headings.length;
}
