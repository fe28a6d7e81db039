// Reading the stored preference records: foreign values fall back to defaults, and the plain
// theme name of earlier versions is carried over once.
import { beforeEach, describe, expect, it } from 'vitest';
import { loadReaderPrefs, saveReaderPrefs } from '@/prefs/readerPrefs';
import { loadThemePrefs } from '@/prefs/themePrefs';
import { STORAGE_KEYS } from '@/storage/persisted';

const stored = (key: string) => localStorage.getItem(key);

beforeEach(() => localStorage.clear());

describe('reader preferences', () => {
  it.each([
    ['nothing stored', null, { widthMode: 'fit', zoomPercent: 100 }],
    ['valid values', '{"widthMode":"compact","zoomPercent":130}', { widthMode: 'compact', zoomPercent: 130 }],
    ['a zoom off the steps', '{"widthMode":"full","zoomPercent":87}', { widthMode: 'full', zoomPercent: 90 }],
    ['a zoom above the range', '{"zoomPercent":155}', { widthMode: 'fit', zoomPercent: 150 }],
    ['a zoom below the range', '{"zoomPercent":74}', { widthMode: 'fit', zoomPercent: 80 }],
    ['a zoom as text', '{"zoomPercent":"abc"}', { widthMode: 'fit', zoomPercent: 100 }],
    ['an unknown width', '{"widthMode":"wide","zoomPercent":110}', { widthMode: 'fit', zoomPercent: 110 }],
    ['a width that is a class name', '{"widthMode":"fit x"}', { widthMode: 'fit', zoomPercent: 100 }],
    ['JSON that does not parse', '{"widthMode":"compact",', { widthMode: 'fit', zoomPercent: 100 }],
    ['an array', '["compact",120]', { widthMode: 'fit', zoomPercent: 100 }],
  ])('reads %s', (_case, text, expected) => {
    if (text !== null) localStorage.setItem(STORAGE_KEYS.readerPrefs, text);
    expect(loadReaderPrefs()).toEqual(expected);
  });

  it('writes both fields with the zoom clamped', () => {
    saveReaderPrefs({ widthMode: 'relaxed', zoomPercent: 163 });
    expect(JSON.parse(stored(STORAGE_KEYS.readerPrefs)!)).toEqual({ widthMode: 'relaxed', zoomPercent: 150 });
  });
});

describe('theme preferences', () => {
  it.each([
    ['nothing stored', null, { colorTheme: 'system', flushParagraph: false, keepLineBreaks: true }],
    [
      'valid values',
      '{"colorTheme":"forest","flushParagraph":true}',
      { colorTheme: 'forest', flushParagraph: true, keepLineBreaks: true },
    ],
    [
      'a theme of a later version',
      '{"colorTheme":"solarized","flushParagraph":true}',
      { colorTheme: 'system', flushParagraph: true, keepLineBreaks: true },
    ],
    [
      'flush stored as anything but true',
      '{"colorTheme":"warm-eye","flushParagraph":"true"}',
      { colorTheme: 'warm-eye', flushParagraph: false, keepLineBreaks: true },
    ],
    ['a bare string', '"space-dark"', { colorTheme: 'system', flushParagraph: false, keepLineBreaks: true }],
    [
      'single line breaks turned off',
      '{"colorTheme":"forest","keepLineBreaks":false}',
      { colorTheme: 'forest', flushParagraph: false, keepLineBreaks: false },
    ],
    [
      'line breaks stored as anything but false',
      '{"colorTheme":"forest","keepLineBreaks":"no"}',
      { colorTheme: 'forest', flushParagraph: false, keepLineBreaks: true },
    ],
  ])('reads %s', (_case, text, expected) => {
    if (text !== null) localStorage.setItem(STORAGE_KEYS.themePrefs, text);
    expect(loadThemePrefs()).toEqual(expected);
  });

  it.each([
    ['light', { colorTheme: 'cloud-light', flushParagraph: false, keepLineBreaks: true }],
    ['dark', { colorTheme: 'space-dark', flushParagraph: false, keepLineBreaks: true }],
    ['system', { colorTheme: 'system', flushParagraph: false, keepLineBreaks: true }],
    ['cn-read', { colorTheme: 'warm-eye', flushParagraph: true, keepLineBreaks: true }],
  ])('carries the earlier theme %s over, once', (legacy, expected) => {
    localStorage.setItem(STORAGE_KEYS.legacyTheme, legacy);
    expect(loadThemePrefs()).toEqual(expected);
    expect(JSON.parse(stored(STORAGE_KEYS.themePrefs)!)).toEqual(expected);
    expect(stored(STORAGE_KEYS.legacyTheme)).toBeNull();
  });

  it.each(['sepia', 'toString', ''])(
    'leaves an earlier theme it does not know (%j) where it is',
    (legacy) => {
      localStorage.setItem(STORAGE_KEYS.legacyTheme, legacy);
      expect(loadThemePrefs()).toEqual({ colorTheme: 'system', flushParagraph: false, keepLineBreaks: true });
      expect(stored(STORAGE_KEYS.themePrefs)).toBeNull();
      expect(stored(STORAGE_KEYS.legacyTheme)).toBe(legacy);
    },
  );

  it('prefers the current record over an earlier theme, even one holding foreign values', () => {
    localStorage.setItem(STORAGE_KEYS.themePrefs, '{"colorTheme":"neon"}');
    localStorage.setItem(STORAGE_KEYS.legacyTheme, 'dark');
    expect(loadThemePrefs()).toEqual({ colorTheme: 'system', flushParagraph: false, keepLineBreaks: true });
    expect(stored(STORAGE_KEYS.legacyTheme)).toBe('dark');
  });

  it('migrates when the current record does not parse', () => {
    localStorage.setItem(STORAGE_KEYS.themePrefs, '{"colorTheme":');
    localStorage.setItem(STORAGE_KEYS.legacyTheme, 'cn-read');
    expect(loadThemePrefs()).toEqual({ colorTheme: 'warm-eye', flushParagraph: true, keepLineBreaks: true });
    expect(stored(STORAGE_KEYS.legacyTheme)).toBeNull();
  });
});
