import { describe, expect, it } from 'vitest';
import { clampPanelWidth, panelPrefsRecord, parsePanelPrefs } from '@/reader/panelPrefs';
import { STORAGE_KEYS } from '@/storage/persisted';

describe('clampPanelWidth', () => {
  it.each([
    [139.6, 140],
    [480.4, 480],
    [300.5, 301],
    [300.49, 300],
    [-20, 140],
    [10_000, 480],
    ['300', 220],
    [Number.NaN, 220],
    [Number.POSITIVE_INFINITY, 220],
    [null, 220],
    [undefined, 220],
  ])('%s gives %s', (width, expected) => {
    expect(clampPanelWidth(width)).toBe(expected);
  });
});

describe('panel preferences', () => {
  it.each([
    ['nothing stored', undefined, { fileTree: true, toc: true, fileTreeWidth: 220, tocWidth: 220 }],
    [
      'stored values, widths clamped',
      { fileTree: false, toc: false, fileTreeWidth: 139.6, tocWidth: 300.5 },
      { fileTree: false, toc: false, fileTreeWidth: 140, tocWidth: 301 },
    ],
    [
      'flags only false when stored as false; widths as text',
      { fileTree: 0, toc: 'false', fileTreeWidth: '300', tocWidth: null },
      { fileTree: true, toc: true, fileTreeWidth: 220, tocWidth: 220 },
    ],
  ])('reads %s', (_case, stored, expected) => {
    expect(parsePanelPrefs(stored)).toEqual(expected);
  });

  it('writes all four fields with the widths clamped', () => {
    panelPrefsRecord.save({ fileTree: true, toc: false, fileTreeWidth: 999, tocWidth: Number.NaN });
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.panelPrefs)!)).toEqual({
      fileTree: true,
      toc: false,
      fileTreeWidth: 480,
      tocWidth: 220,
    });
  });

  it('reads a record that does not parse as the defaults', () => {
    localStorage.setItem(STORAGE_KEYS.panelPrefs, '{"fileTree": false,');
    expect(panelPrefsRecord.load()).toEqual({ fileTree: true, toc: true, fileTreeWidth: 220, tocWidth: 220 });
  });
});
