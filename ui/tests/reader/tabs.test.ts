import { describe, expect, it } from 'vitest';
import { closeScopesEnabled, closeTab, keepOnly, tabsKeptBy, type DocumentTab } from '@/reader/tabs';

const tab = (id: string): DocumentTab => ({ id, path: `/d/${id}.md`, encoding: 'UTF-8', content: '' });
const abcd = ['a', 'b', 'c', 'd'].map(tab);
const ids = (tabs: DocumentTab[]) => tabs.map((t) => t.id).join('');

describe('closing one tab', () => {
  it.each([
    ['the active middle tab: its right neighbour follows', 'b', 'b', 'acd', 'c'],
    ['the active last tab: its left neighbour follows', 'd', 'd', 'abc', 'c'],
    ['an inactive tab: the active one stays', 'c', 'a', 'abd', 'a'],
  ])('%s', (_case, closing, active, left, nowActive) => {
    const next = closeTab({ tabs: abcd, activeId: active }, closing)!;
    expect(ids(next.tabs)).toBe(left);
    expect(next.activeId).toBe(nowActive);
  });

  it('leaves no active tab after the only one, and does nothing for an unknown id', () => {
    expect(closeTab({ tabs: [tab('a')], activeId: 'a' }, 'a')).toEqual({ tabs: [], activeId: null });
    expect(closeTab({ tabs: abcd, activeId: 'a' }, 'zz')).toBeNull();
  });
});

describe('closing around a tab', () => {
  it.each([
    ['before', 'c', 'cd'],
    ['before', 'a', null],
    ['after', 'b', 'ab'],
    ['after', 'd', null],
    ['others', 'b', 'b'],
    ['before', 'zz', null],
  ] as const)('%s %s keeps %s', (scope, id, kept) => {
    const keep = tabsKeptBy(abcd, id, scope);
    expect(keep && ids(abcd.filter((t) => keep.has(t.id)))).toBe(kept);
  });

  it('closes nothing of a single tab', () => {
    expect(tabsKeptBy([tab('a')], 'a', 'others')).toBeNull();
  });

  it('keeps the preferred tab active when kept, else the first kept', () => {
    expect(keepOnly({ tabs: abcd, activeId: 'a' }, new Set(['c', 'd']), 'c').activeId).toBe('c');
    expect(keepOnly({ tabs: abcd, activeId: 'a' }, new Set(['c', 'd']), 'a').activeId).toBe('c');
    expect(keepOnly({ tabs: abcd, activeId: 'a' }, new Set(), 'a')).toEqual({ tabs: [], activeId: null });
  });

  it.each([
    [0, 3, { before: false, after: true, others: true }],
    [2, 3, { before: true, after: false, others: true }],
    [0, 1, { before: false, after: false, others: false }],
  ])('menu items for tab %i of %i', (index, count, enabled) => {
    expect(closeScopesEnabled(index, count)).toEqual(enabled);
  });
});
