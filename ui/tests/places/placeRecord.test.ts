// The record of reading places: what a stored value reads as, and how places are kept.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { replaceStore, STORAGE_KEYS } from '@/storage/persisted';
import {
  MAX_PLACES,
  parsePlaces,
  placeOf,
  placesRecord,
  rememberPlace,
  type PlaceEntry,
} from '@/places/placeRecord';

describe('parsePlaces', () => {
  it.each([
    ['nothing stored', undefined, []],
    ['not a record', '{"version":1', []],
    ['another version', { version: 2, places: [{ path: '/a.md', heading: 'h', fraction: 0.5 }] }, []],
    ['places that are not a list', { version: 1, places: {} }, []],
    [
      'good and bad entries',
      {
        version: 1,
        places: [
          { path: '/a.md', heading: 'intro', fraction: 0.25 },
          { path: '', heading: 'x', fraction: 0 },
          { heading: 'x' },
          'text',
          { path: '/b.md', heading: 7, fraction: 3 },
          { path: '/a.md', heading: 'later', fraction: 0.9 },
          { path: '/c.md', heading: '', fraction: Number.NaN },
        ],
      },
      [
        { path: '/a.md', heading: 'intro', fraction: 0.25 },
        { path: '/b.md', heading: null, fraction: 1 },
        { path: '/c.md', heading: null, fraction: 0 },
      ],
    ],
  ])('%s', (_what, stored, places) => {
    expect(parsePlaces(stored)).toEqual(places);
  });

  it('keeps at most the limit', () => {
    const many = Array.from({ length: MAX_PLACES + 20 }, (_, i) => ({
      path: `/${i}.md`,
      heading: null,
      fraction: 0,
    }));
    expect(parsePlaces({ version: 1, places: many })).toHaveLength(MAX_PLACES);
  });
});

describe('rememberPlace', () => {
  const start: PlaceEntry[] = [
    { path: '/a.md', heading: 'one', fraction: 0.1 },
    { path: '/b.md', heading: null, fraction: 0.5 },
  ];
  it.each([
    ['a new document goes first', '/c.md', { heading: 'x', fraction: 0.3 }, ['/c.md', '/a.md', '/b.md']],
    ['a known one moves to the front', '/b.md', { heading: 'y', fraction: 0.7 }, ['/b.md', '/a.md']],
  ])('%s', (_what, path, place, order) => {
    const places = rememberPlace(start, path, place);
    expect(places.map((p) => p.path)).toEqual(order);
    expect(placeOf(places, path)).toEqual(place);
  });

  it('lets the oldest go past the limit and clamps the share', () => {
    let places: PlaceEntry[] = [];
    for (let i = 0; i < MAX_PLACES + 5; i++)
      places = rememberPlace(places, `/${i}.md`, { heading: null, fraction: 2 });
    expect(places).toHaveLength(MAX_PLACES);
    expect(placeOf(places, '/0.md')).toBeNull();
    expect(placeOf(places, `/${MAX_PLACES + 4}.md`)).toEqual({ heading: null, fraction: 1 });
  });

  it('a document never read has no place', () => {
    expect(placeOf(start, '/new.md')).toBeNull();
  });
});

describe('placesRecord', () => {
  const values = new Map<string, string>();
  beforeEach(() => {
    values.clear();
    replaceStore({
      getItem: (key) => values.get(key) ?? null,
      setItem: (key, value) => void values.set(key, value),
      removeItem: (key) => void values.delete(key),
    });
  });
  afterEach(() => replaceStore(null));

  it('goes through the one storage door under its own key, and reads a corrupt record as empty', () => {
    placesRecord.save([{ path: '/a.md', heading: 'h', fraction: 0.5 }]);
    expect(JSON.parse(values.get(STORAGE_KEYS.readingPlaces)!)).toEqual({
      version: 1,
      places: [{ path: '/a.md', heading: 'h', fraction: 0.5 }],
    });
    expect(placesRecord.load()).toEqual([{ path: '/a.md', heading: 'h', fraction: 0.5 }]);
    values.set(STORAGE_KEYS.readingPlaces, '{"version":1,"places":[');
    expect(placesRecord.load()).toEqual([]);
  });
});
