import { describe, expect, test } from 'vitest';
import { computeActiveHeading, pickActiveHeading, type ScrollMetrics } from '@/markdown/scrollSpy';

// A container 500px high, 100px below the window's top, scrolled part-way through 3000px.
const MIDWAY: ScrollMetrics = { scrollTop: 800, clientHeight: 500, scrollHeight: 3000, containerTop: 100 };

describe('pickActiveHeading', () => {
  // The threshold is 100 + 56; layout may leave a heading up to a pixel below it.
  const tops: Record<string, number | null> = { a: -400, b: 156.9, c: 157.1, d: 900, gone: null };
  const top = (id: string) => tops[id] ?? null;

  test.each([
    ['no headings', MIDWAY, [], null],
    ['above the first heading the first is active', MIDWAY, ['d'], 'd'],
    ['the last heading reached, within a pixel of the threshold', MIDWAY, ['a', 'b', 'c', 'd'], 'b'],
    ['a heading missing from the page is skipped', MIDWAY, ['a', 'gone', 'c'], 'a'],
    ['a missing first heading is still the starting answer', MIDWAY, ['gone', 'c'], 'gone'],
    [
      'within 4px of the end the last heading wins',
      { ...MIDWAY, scrollTop: 2496 },
      ['a', 'b', 'c', 'd'],
      'd',
    ],
    ['5px from the end the threshold decides', { ...MIDWAY, scrollTop: 2495 }, ['a', 'b', 'c', 'd'], 'b'],
  ] as const)('%s', (_, metrics, ids, active) => {
    expect(pickActiveHeading(metrics, ids, top)).toBe(active);
  });

  // What a walk from the first heading finds: the last one reached before the first one below
  // the threshold, headings missing from the page skipped.
  function walked(metrics: ScrollMetrics, ids: readonly string[], at: (id: string) => number | null) {
    const threshold = metrics.containerTop + 56 + 1;
    let active = ids[0] ?? null;
    for (const id of ids) {
      const value = at(id);
      if (value === null) continue;
      if (value > threshold) break;
      active = id;
    }
    return active;
  }

  test.each([
    ['every heading on the page', 0],
    ['one heading in five missing', 0.2],
    ['most headings missing', 0.9],
  ])('a long outline, %s: the walk\'s answer with few lookups', (_, missing) => {
    let seed = 7;
    const random = () => ((seed = (seed * 16807) % 2147483647) / 2147483647);
    const ids = Array.from({ length: 5000 }, (_, index) => `h${index}`);
    const tops = new Map(ids.map((id, index) => [id, random() < missing ? null : index * 40 - 100_000]));
    // The tail not yet on the page, as while a long document is still coming in.
    for (const id of ids.slice(4000)) tops.set(id, null);
    for (const scrollTop of [0, 1, 50_000, 99_000, 100_040, 150_000, 159_000]) {
      const metrics = { ...MIDWAY, scrollTop, scrollHeight: 1_000_000 };
      const shifted = (id: string) => {
        const value = tops.get(id);
        return value === null || value === undefined ? null : value - scrollTop + 100_000;
      };
      let asked = 0;
      const counted = (id: string) => {
        asked += 1;
        return shifted(id);
      };
      expect(pickActiveHeading(metrics, ids, counted)).toBe(walked(metrics, ids, shifted));
      if (missing === 0) expect(asked).toBeLessThan(40);
    }
  });
});

test('computeActiveHeading reads the container and looks ids up inside it only', () => {
  document.body.innerHTML =
    '<h2 id="outside">elsewhere</h2><div class="reader-scroll"><h2 id="one">1</h2><h2 id="two">2</h2><h2 id="a&quot;b">3</h2></div>';
  const container = document.querySelector<HTMLElement>('.reader-scroll')!;
  Object.defineProperties(container, {
    scrollTop: { value: 300 },
    clientHeight: { value: 400 },
    scrollHeight: { value: 2000 },
  });
  const place = (element: Element, top: number) => {
    element.getBoundingClientRect = () => ({ top }) as DOMRect;
  };
  place(container, 50);
  place(document.getElementById('outside')!, -1000);
  place(document.getElementById('one')!, -200);
  place(document.getElementById('two')!, 106.5);
  place(container.querySelector('[id^="a"]')!, 107.5);
  expect(computeActiveHeading(container, ['one', 'two', 'a"b'])).toBe('two');
  expect(computeActiveHeading(container, ['outside', 'one'])).toBe('one');
});
