// Reading a place off the view and scrolling the view back to one.
import { elementById } from '@/markdown/elementById';
import type { ReadingPlace } from './placeRecord';

const HEADINGS = 'h1[id], h2[id], h3[id], h4[id], h5[id], h6[id]';

/** Top of `element` in the scroll content of `container`, in pixels. */
function contentTop(container: HTMLElement, element: Element): number {
  return element.getBoundingClientRect().top - container.getBoundingClientRect().top + container.scrollTop;
}

/**
 * The sections of the view: the part above the first heading (id null), then one per heading,
 * each from its top to the next one's, the last to the end of the content.
 */
function sections(
  container: HTMLElement,
  view: HTMLElement,
): { id: string | null; top: number; bottom: number }[] {
  const viewTop = contentTop(container, view);
  const end = viewTop + view.getBoundingClientRect().height;
  const tops = [...view.querySelectorAll(HEADINGS)].map((heading) => ({
    id: heading.id,
    top: contentTop(container, heading),
  }));
  const starts = [{ id: null as string | null, top: viewTop }, ...tops];
  return starts.map((start, i) => ({ ...start, bottom: i + 1 < starts.length ? starts[i + 1]!.top : end }));
}

/** The place at the top of the visible part of `container`. */
export function placeAt(container: HTMLElement, view: HTMLElement): ReadingPlace {
  const at = container.scrollTop;
  if (at <= 0) return { heading: null, fraction: 0 };
  const all = sections(container, view);
  let current = all[0]!;
  for (const section of all) {
    // A heading scrolled to the very top counts as passed.
    if (section.top <= at + 1) current = section;
  }
  const height = current.bottom - current.top;
  return {
    heading: current.id,
    fraction: height > 0 ? Math.min(1, Math.max(0, (at - current.top) / height)) : 0,
  };
}

/**
 * The scroll position that shows `place`, or null while its heading is not in the view (a slice
 * of a long document still to come, or a heading that is gone).
 */
export function scrollTopFor(container: HTMLElement, view: HTMLElement, place: ReadingPlace): number | null {
  if (place.heading !== null && elementById(view, place.heading) === null) return null;
  const section = sections(container, view).find((s) => s.id === place.heading);
  if (!section) return null;
  return Math.round(section.top + place.fraction * (section.bottom - section.top));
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
