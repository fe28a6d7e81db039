// Reading width and zoom, kept across runs.
import { isRecord, persistedRecord, STORAGE_KEYS } from '@/storage/persisted';
import { DEFAULT_READER_WIDTH, isReaderWidthMode, type ReaderWidthMode } from './themes';
import { clampZoom } from './zoom';

export interface ReaderPrefs {
  widthMode: ReaderWidthMode;
  zoomPercent: number;
}

export function parseReaderPrefs(stored: unknown): ReaderPrefs {
  const value = isRecord(stored) ? stored : {};
  return {
    widthMode: isReaderWidthMode(value.widthMode) ? value.widthMode : DEFAULT_READER_WIDTH,
    zoomPercent: clampZoom(value.zoomPercent),
  };
}

export const readerPrefsRecord = persistedRecord<ReaderPrefs>(
  STORAGE_KEYS.readerPrefs,
  parseReaderPrefs,
  (prefs) => ({ widthMode: prefs.widthMode, zoomPercent: clampZoom(prefs.zoomPercent) }),
);

export function loadReaderPrefs(): ReaderPrefs {
  return readerPrefsRecord.load();
}

export function saveReaderPrefs(prefs: ReaderPrefs): void {
  readerPrefsRecord.save(prefs);
}
