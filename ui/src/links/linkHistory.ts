// The documents and places a reader went through by following links, for going back and
// forward. A plain value: each step returns the new history and where to go.

export interface ReadingPlace {
  path: string;
  scrollTop: number;
}

export interface LinkHistory {
  readonly back: readonly ReadingPlace[];
  readonly forward: readonly ReadingPlace[];
}

export const EMPTY_HISTORY: LinkHistory = { back: [], forward: [] };

/** Entries kept in each direction; the oldest go first. */
const MAX_ENTRIES = 100;

/** Following a link from `from`: it becomes the way back, and the way forward is dropped. */
export function followedFrom(history: LinkHistory, from: ReadingPlace): LinkHistory {
  return { back: [...history.back, from].slice(-MAX_ENTRIES), forward: [] };
}

export type HistoryDirection = 'back' | 'forward';

/** One step from `current` in `direction`, or null when there is nowhere to go. */
export function step(
  history: LinkHistory,
  direction: HistoryDirection,
  current: ReadingPlace,
): { history: LinkHistory; to: ReadingPlace } | null {
  const from = direction === 'back' ? history.back : history.forward;
  const to = from.at(-1);
  if (!to) return null;
  const rest = from.slice(0, -1);
  const other = [...(direction === 'back' ? history.forward : history.back), current].slice(-MAX_ENTRIES);
  return {
    history: direction === 'back' ? { back: rest, forward: other } : { back: other, forward: rest },
    to,
  };
}
