import { describe, expect, it } from 'vitest';
import { neighbourTabId } from '@/reader/tabCycle';

const tabs = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];

describe('neighbourTabId', () => {
  it.each([
    ['a', 1, 'b'],
    ['c', 1, 'a'],
    ['a', -1, 'c'],
    ['b', -1, 'a'],
    [null, 1, 'a'],
    ['gone', -1, 'a'],
  ] as const)('from %s by %i is %s', (active, step, expected) => {
    expect(neighbourTabId(tabs, active, step)).toBe(expected);
  });

  it('has nowhere to go with one tab or none', () => {
    expect(neighbourTabId([{ id: 'a' }], 'a', 1)).toBeNull();
    expect(neighbourTabId([], null, -1)).toBeNull();
  });
});
