import { afterEach, describe, expect, it } from 'vitest';
import { persistedRecord, readJson, STORAGE_KEYS, replaceStore, writeText } from '@/storage/persisted';

afterEach(() => replaceStore(localStorage));

describe('the storage helper', () => {
  it('reads a value that does not parse as absent', () => {
    localStorage.setItem(STORAGE_KEYS.recentFiles, '["/a.md"');
    expect(readJson(STORAGE_KEYS.recentFiles)).toBeUndefined();
  });

  it('survives a store that refuses every call', () => {
    const refusing = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('quota');
      },
      removeItem: () => {
        throw new Error('denied');
      },
    };
    replaceStore(refusing);
    const record = persistedRecord(STORAGE_KEYS.recentFiles, (stored) =>
      Array.isArray(stored) ? stored : [],
    );
    expect(() => record.save(['/a.md'])).not.toThrow();
    expect(record.load()).toEqual([]);
    expect(() => writeText(STORAGE_KEYS.careMode, '1')).not.toThrow();
  });
});
