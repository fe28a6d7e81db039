// The recent-files list: at most ten paths, newest first, each at most once.
import { onlyStrings, persistedRecord, STORAGE_KEYS } from '@/storage/persisted';

export const RECENT_FILES_LIMIT = 10;

export function parseRecentFiles(stored: unknown): string[] {
  return onlyStrings(stored).slice(0, RECENT_FILES_LIMIT);
}

/** The list with `path` (trimmed) in front; a blank path leaves the list as it is. */
export function withRecentFile(list: readonly string[], path: string): string[] {
  const entry = path.trim();
  if (entry === '') return [...list];
  return [entry, ...list.filter((existing) => existing !== entry)].slice(0, RECENT_FILES_LIMIT);
}

export const recentFilesRecord = persistedRecord<string[]>(STORAGE_KEYS.recentFiles, parseRecentFiles);
