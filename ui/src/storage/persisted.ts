// The page's only door to local storage. Every stored value is a record with one key and one
// reading rule: a missing value, one that does not parse, or one of another shape reads
// through that rule (as absent or as defaults), so no caller ever parses storage itself.

/** Every key the page stores, in one place. */
export const STORAGE_KEYS = {
  session: 'lorvane.session.v1',
  recentFiles: 'lorvane.recentFiles',
  panelPrefs: 'lorvane.panelPrefs',
  readerPrefs: 'lorvane.readerPrefs.v1',
  themePrefs: 'lorvane.themePrefs.v2',
  legacyTheme: 'lorvane.theme',
  careMode: 'lorvane.careMode.v1',
  careSnapshot: 'lorvane.careMode.snapshot.v1',
  dismissedUpdateVersion: 'lorvane.dismissedUpdateVersion',
  lastUpdateCheckAt: 'lorvane.lastUpdateCheckAt',
  searchPanel: 'lorvane.searchPanel.v1',
  readingPlaces: 'lorvane.readingPlaces.v1',
} as const;

export type StorageKey = (typeof STORAGE_KEYS)[keyof typeof STORAGE_KEYS];

/** The part of the Web Storage interface the page uses. */
export interface KeyValueStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

function defaultStore(): KeyValueStore | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    // Storage can be switched off; the page then runs without memory between runs.
    return null;
  }
}

let store: KeyValueStore | null = defaultStore();

/** Points the page at another store (tests use a fresh one per case). */
export function replaceStore(next: KeyValueStore | null): void {
  store = next;
}

export function readText(key: StorageKey): string | null {
  try {
    return store?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Writes one value; a full or refused store loses the write, never the page. */
export function writeText(key: StorageKey, value: string): void {
  try {
    store?.setItem(key, value);
  } catch {
    // nothing to do: the next write tries again
  }
}

export function removeKey(key: StorageKey): void {
  try {
    store?.removeItem(key);
  } catch {
    // as for writeText
  }
}

/** The parsed JSON value under `key`, or undefined when it is missing or does not parse. */
export function readJson(key: StorageKey): unknown {
  const text = readText(key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export function writeJson(key: StorageKey, value: unknown): void {
  writeText(key, JSON.stringify(value));
}

/**
 * A stored JSON record: `parse` turns whatever is stored (undefined when nothing usable is)
 * into the value the page works with.
 */
export interface PersistedRecord<T> {
  readonly key: StorageKey;
  load(): T;
  save(value: T): void;
}

export function persistedRecord<T>(
  key: StorageKey,
  parse: (stored: unknown) => T,
  serialize: (value: T) => unknown = (value) => value,
): PersistedRecord<T> {
  return {
    key,
    load: () => parse(readJson(key)),
    save: (value) => writeJson(key, serialize(value)),
  };
}

/** True for a plain JSON object (not null, not an array). */
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function onlyStrings(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === 'string') : [];
}
