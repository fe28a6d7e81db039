import { describe, expect, it } from 'vitest';
import { parseSearchPanelPrefs, SEARCH_PANEL_WIDTH_DEFAULT } from '@/search/searchPanelPrefs';

const OFF = { caseSensitive: false, wholeWord: false, regex: false };

describe('parseSearchPanelPrefs', () => {
  it.each([
    ['nothing stored', undefined, { shown: false, width: SEARCH_PANEL_WIDTH_DEFAULT, options: OFF }],
    ['a corrupt value', 'x', { shown: false, width: SEARCH_PANEL_WIDTH_DEFAULT, options: OFF }],
    [
      'a stored panel',
      { shown: true, width: 333.4, options: { caseSensitive: true, regex: 1 } },
      { shown: true, width: 333, options: { ...OFF, caseSensitive: true } },
    ],
    ['a width out of bounds', { width: 9999 }, { shown: false, width: 480, options: OFF }],
  ])('%s', (_what, stored, prefs) => {
    expect(parseSearchPanelPrefs(stored)).toEqual(prefs);
  });
});
