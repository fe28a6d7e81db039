// The search panel's own remembered state: shown or hidden, its width and its toggles.
import { clampPanelWidth } from '@/reader/panelPrefs';
import { isRecord, persistedRecord, STORAGE_KEYS } from '@/storage/persisted';
import type { SearchOptions } from './searchResults';

export interface SearchPanelPrefs {
  shown: boolean;
  width: number;
  options: SearchOptions;
}

export const SEARCH_PANEL_WIDTH_DEFAULT = 280;

export function parseSearchPanelPrefs(stored: unknown): SearchPanelPrefs {
  const value = isRecord(stored) ? stored : {};
  const options = isRecord(value.options) ? value.options : {};
  return {
    shown: value.shown === true,
    width: typeof value.width === 'number' ? clampPanelWidth(value.width) : SEARCH_PANEL_WIDTH_DEFAULT,
    options: {
      caseSensitive: options.caseSensitive === true,
      wholeWord: options.wholeWord === true,
      regex: options.regex === true,
    },
  };
}

export const searchPanelRecord = persistedRecord<SearchPanelPrefs>(
  STORAGE_KEYS.searchPanel,
  parseSearchPanelPrefs,
);
