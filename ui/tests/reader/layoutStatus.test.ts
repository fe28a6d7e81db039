import { describe, expect, it } from 'vitest';
import { layoutStatusText } from '@/reader/layoutStatus';

describe('layoutStatusText', () => {
  it.each([
    ['rendering', 3, 0.634, '正在排版 63%'],
    ['rendering', 1, 0, '正在排版 0%'],
    // Never 100% while it is still under way.
    ['rendering', 9, 1, '正在排版 99%'],
    ['rendering', 0, 0.2, ''],
    ['complete', 9, 1, ''],
    ['failed', 2, 0.5, ''],
    [undefined, 0, 0, ''],
  ] as const)('%s with %i slices at %f → %j', (phase, slices, progress, text) => {
    expect(layoutStatusText(phase, slices, progress)).toBe(text);
  });
});
