import { expect, test } from 'vitest';
import { bringToFront, keepOnlyOpen, NO_KEPT_VIEWS, type KeptViews } from '@/reader/keptViews';

const front = (ids: string[], max = 3): KeptViews =>
  ids.reduce((views, id) => bringToFront(views, id, max), NO_KEPT_VIEWS);

test.each([
  { shown: ['a', 'b', 'a'], order: ['a', 'b'], recency: ['b', 'a'] },
  // The view longest behind goes; the others keep their place in the page.
  { shown: ['a', 'b', 'c', 'a', 'd'], order: ['a', 'c', 'd'], recency: ['c', 'a', 'd'] },
  { shown: ['a', 'b', 'c', 'b', 'd', 'e'], order: ['b', 'd', 'e'], recency: ['b', 'd', 'e'] },
])('bringing $shown to the front keeps $order', ({ shown, order, recency }) => {
  expect(front(shown)).toEqual({ order, recency });
});

test('a view in front is kept even with no room for others', () => {
  expect(front(['a', 'b'], 0)).toEqual({ order: ['b'], recency: ['b'] });
});

test('closed tabs let go of their views, and nothing changes while all are open', () => {
  const views = front(['a', 'b', 'c']);
  expect(keepOnlyOpen(views, new Set(['a', 'b', 'c', 'x']))).toBe(views);
  expect(keepOnlyOpen(views, new Set(['c', 'a']))).toEqual({ order: ['a', 'c'], recency: ['a', 'c'] });
});
