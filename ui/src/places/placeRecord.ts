// Where the reader left each document: the heading the top of the view was under and how far
// into that heading's section, as a share of the section's height. A share of the section is the
// same place after a change of width, zoom, theme or care mode, where a pixel offset is not.
import { isRecord, persistedRecord, STORAGE_KEYS } from '@/storage/persisted';

export interface ReadingPlace {
  /** The id of the heading above the top of the view; null above the first heading. */
  heading: string | null;
  /** How far past the heading, as a share (0 to 1) of the way to the next heading or the end. */
  fraction: number;
}

export interface PlaceEntry extends ReadingPlace {
  path: string;
}

/** The places of this many documents are kept, the most recently read first. */
export const MAX_PLACES = 200;

export const TOP_OF_DOCUMENT: ReadingPlace = { heading: null, fraction: 0 };

function clampFraction(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0;
}

/** The places a stored value holds: anything malformed is dropped, a corrupt record reads as none. */
export function parsePlaces(stored: unknown): PlaceEntry[] {
  if (!isRecord(stored) || stored.version !== 1 || !Array.isArray(stored.places)) return [];
  const seen = new Set<string>();
  const places: PlaceEntry[] = [];
  for (const entry of stored.places) {
    if (!isRecord(entry) || typeof entry.path !== 'string' || entry.path === '' || seen.has(entry.path))
      continue;
    seen.add(entry.path);
    places.push({
      path: entry.path,
      heading: typeof entry.heading === 'string' && entry.heading !== '' ? entry.heading : null,
      fraction: clampFraction(entry.fraction),
    });
    if (places.length === MAX_PLACES) break;
  }
  return places;
}

/** The list with `path` at `place`, moved to the front; the oldest beyond the limit are let go. */
export function rememberPlace(
  places: readonly PlaceEntry[],
  path: string,
  place: ReadingPlace,
): PlaceEntry[] {
  const entry: PlaceEntry = { path, heading: place.heading, fraction: clampFraction(place.fraction) };
  return [entry, ...places.filter((known) => known.path !== path)].slice(0, MAX_PLACES);
}

/** Where `path` was left, or null for a document not read before. */
export function placeOf(places: readonly PlaceEntry[], path: string): ReadingPlace | null {
  const found = places.find((entry) => entry.path === path);
  return found ? { heading: found.heading, fraction: found.fraction } : null;
}

export const placesRecord = persistedRecord<PlaceEntry[]>(
  STORAGE_KEYS.readingPlaces,
  parsePlaces,
  (places) => ({
    version: 1,
    places: places.slice(0, MAX_PLACES),
  }),
);
