// Reading a place off a laid-out view and finding the scroll position of one. The layout is
// given by hand: each element's top in the scroll content.
import { describe, expect, it } from 'vitest';
import { canScrollTo, placeAt, scrollTopFor, sectionInView } from '@/places/placeInView';

/** A container scrolled to `scrollTop` over a view whose headings sit at the given tops. */
function layout(headings: [string, number][], height: number, scrollTop: number) {
  const container = document.createElement('div');
  const view = document.createElement('div');
  container.appendChild(view);
  const at =
    (top: number, h = 0) =>
    () =>
      ({ top: top - container.scrollTop, height: h }) as DOMRect;
  Object.defineProperty(container, 'scrollTop', { value: scrollTop, writable: true });
  container.getBoundingClientRect = () => ({ top: 0, height: 500 }) as DOMRect;
  view.getBoundingClientRect = at(0, height);
  for (const [id, top] of headings) {
    const heading = document.createElement('h2');
    heading.id = id;
    heading.getBoundingClientRect = at(top);
    view.appendChild(heading);
  }
  return { container, view };
}

const HEADINGS: [string, number][] = [
  ['one', 100],
  ['two', 300],
  ['three', 1000],
];

describe('placeAt', () => {
  it.each([
    [0, { heading: null, fraction: 0 }],
    [50, { heading: null, fraction: 0.5 }],
    [100, { heading: 'one', fraction: 0 }],
    [200, { heading: 'one', fraction: 0.5 }],
    [650, { heading: 'two', fraction: 0.5 }],
    [1500, { heading: 'three', fraction: 0.5 }],
  ])('at %d the place is %j', (scrollTop, place) => {
    const { container, view } = layout(HEADINGS, 2000, scrollTop);
    expect(placeAt(container, view)).toEqual(place);
  });
});

describe('scrollTopFor', () => {
  it.each([
    [{ heading: 'two', fraction: 0.5 }, 650],
    [{ heading: null, fraction: 0.5 }, 50],
    [{ heading: 'three', fraction: 0.25 }, 1250],
    [{ heading: 'gone', fraction: 0.5 }, null],
  ])('%j is at %s', (place, top) => {
    const { container, view } = layout(HEADINGS, 2000, 0);
    expect(scrollTopFor(container, view, place)).toBe(top);
  });

  it('the same place survives a layout twice as tall (a narrower window, a larger zoom)', () => {
    const before = layout(HEADINGS, 2000, 650);
    const place = placeAt(before.container, before.view);
    const after = layout(
      HEADINGS.map(([id, top]) => [id, top * 2] as [string, number]),
      4000,
      0,
    );
    expect(scrollTopFor(after.container, after.view, place)).toBe(1300);
  });
});

describe('canScrollTo', () => {
  // 2000 px of content in a 500 px window: the view goes no further than 1500.
  it.each([
    [1500, true],
    [1501, false],
    [0, true],
  ])('%d is reachable: %s', (top, reachable) => {
    const container = document.createElement('div');
    Object.defineProperty(container, 'scrollHeight', { value: 2000 });
    Object.defineProperty(container, 'clientHeight', { value: 500 });
    expect(canScrollTo(container, top)).toBe(reachable);
  });
});

describe('sectionInView', () => {
  it.each([
    [{ heading: 'one', fraction: 0.5 }, true],
    [{ heading: 'three', fraction: 0.5 }, false],
    [{ heading: 'missing', fraction: 0 }, false],
    [{ heading: null, fraction: 0.2 }, true],
  ])('%j: %s', (place, whole) => {
    const { view } = layout(HEADINGS, 2000, 0);
    expect(sectionInView(view, place)).toBe(whole);
  });
});
