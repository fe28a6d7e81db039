import { describe, expect, it } from 'vitest';
import { clampZoom, readerZoomStyle } from '@/prefs/zoom';

describe('clampZoom', () => {
  it.each([
    [87, 90],
    [155, 150],
    [74, 80],
    [85, 90],
    [115, 120],
    [145, 150],
    [120, 120],
    [-40, 80],
    [10_000, 150],
    ['120', 100],
    ['abc', 100],
    [null, 100],
    [undefined, 100],
    [Number.NaN, 100],
    [Number.POSITIVE_INFINITY, 100],
  ])('%s gives %s', (value, expected) => {
    expect(clampZoom(value)).toBe(expected);
  });
});

describe('the zoom style', () => {
  it.each([
    [120, '1.2'],
    [80, '0.8'],
    [100, '1'],
    [87, '0.9'],
  ])('%s%% sets the factor %s', (zoom, factor) => {
    expect(readerZoomStyle(zoom)).toEqual({ '--reader-zoom': factor });
  });
});
