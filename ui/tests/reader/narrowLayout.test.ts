import { describe, expect, it } from 'vitest';
import { shownPanels } from '@/reader/narrowLayout';

describe('shownPanels', () => {
  const both = { fileTree: true, toc: true };
  it.each([
    [both, false, null, both],
    [{ fileTree: false, toc: true }, false, 'fileTree', { fileTree: false, toc: true }],
    [both, true, null, { fileTree: false, toc: false }],
    [both, true, 'toc', { fileTree: false, toc: true }],
    [{ fileTree: false, toc: false }, true, 'fileTree', { fileTree: true, toc: false }],
  ] as const)('remembered %o, narrow %s, unfolded %s → %o', (remembered, narrow, unfolded, shown) => {
    expect(shownPanels(remembered, narrow, unfolded)).toEqual(shown);
  });
});
