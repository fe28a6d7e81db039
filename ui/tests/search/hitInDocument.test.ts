// Finding a hit again in the rendered page by its occurrence in the source.
import { describe, expect, it } from 'vitest';
import { occurrenceIndex, occurrenceRange, offsetOf } from '@/search/hitInDocument';

const match = (line: number, column: number, length: number, preview: string, previewStart = column) => ({
  line,
  column,
  length,
  preview,
  previewStart,
});

describe('occurrenceIndex', () => {
  const source = '# Needle\n\nA needle, another NEEDLE.\n\n编码 needle\n';
  it.each([
    [match(1, 2, 6, '# Needle'), false, 0],
    [match(3, 2, 6, 'A needle, another NEEDLE.'), false, 1],
    [match(3, 18, 6, 'A needle, another NEEDLE.'), false, 2],
    [match(3, 18, 6, 'A needle, another NEEDLE.'), true, 0],
    [match(5, 3, 6, '编码 needle'), false, 3],
    [match(9, 0, 6, 'needle'), false, 0],
  ])('%j (case sensitive %s) is occurrence %d', (hit, caseSensitive, index) => {
    expect(occurrenceIndex(source, hit, caseSensitive)).toBe(index);
  });

  it('finds line starts', () => {
    expect(offsetOf('ab\ncd\n', 2, 1)).toBe(4);
    expect(offsetOf('ab', 3, 0)).toBeNull();
  });
});

describe('occurrenceRange', () => {
  const page = () => {
    const root = document.createElement('div');
    root.innerHTML = '<h1>Needle</h1><p>A <strong>nee</strong>dle, another NEEDLE.</p>';
    return root;
  };
  it.each([
    [0, 'exact', 'Needle'],
    [1, 'exact', 'needle'],
    [2, 'exact', 'NEEDLE'],
    [5, 'exact', null],
    [5, 'nearest', 'NEEDLE'],
  ] as const)('occurrence %d (%s) covers %s, across elements too', (index, lookup, text) => {
    const range = occurrenceRange(page(), 'needle', index, false, lookup);
    expect(range?.toString() ?? null).toBe(text);
  });
  it('keeps case when asked', () => {
    expect(occurrenceRange(page(), 'NEEDLE', 0, true, 'exact')?.toString()).toBe('NEEDLE');
  });
});
