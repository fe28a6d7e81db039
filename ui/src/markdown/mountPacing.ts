// How much of a long document goes into the page at one frame. Laying out a frame costs a part that
// grows with the page already there (mostly its layers: tens of milliseconds at 20 MB on a slow
// machine while every code block and image held some, however little was added) and a part that
// grows with what is added, so no one size suits a short page and a 20 MB one. The size follows how
// long the page last kept a short timer waiting, which is how long input would have waited: larger
// while that stays well under what a user notices, smaller as soon as it does not. A frame waits
// for more while too little is ready and more is coming.

/** Longest timer wait, in ms, under which frames grow, and over which they shrink. */
const WAIT_LOW_MS = 35;
const WAIT_HIGH_MS = 60;
const GROWTH = 1.15;
const SHRINK = 0.6;
/** Characters of HTML per frame: at first, and the bounds. */
const FIRST_CHARS = 40 * 1024;
const FEWEST_CHARS = 16 * 1024;
const MOST_CHARS = 192 * 1024;
/** Blocks per frame for each character of HTML allowed: many small blocks cost more than one. */
const BLOCKS_PER_CHAR = 64 / FIRST_CHARS;
/** How long a frame waits for more at most after the last one that mounted, in ms. */
const LONGEST_WAIT_MS = 120;

export interface MountPacing {
  /** Characters of HTML the next frame takes at most (one item at least). */
  readonly chars: number;
  /** Blocks the next frame takes at most. */
  readonly blocks: number;
  /** Whether a frame with `readyChars` waiting should leave them for a later frame. */
  shouldWait(readyChars: number, moreComing: boolean, now: number): boolean;
  /** A frame mounted at `now`. */
  mounted(now: number): void;
  /** A short timer fired `wait` ms after it last did. */
  timerWaited(wait: number): void;
}

export function createMountPacing(): MountPacing {
  let chars = FIRST_CHARS;
  let lastMountAt = Number.NEGATIVE_INFINITY;
  /** The longest timer wait since the last frame that mounted. */
  let longestWait = 0;
  return {
    get chars() {
      return chars;
    },
    get blocks() {
      return Math.max(1, Math.round(chars * BLOCKS_PER_CHAR));
    },
    shouldWait(readyChars, moreComing, now) {
      return moreComing && readyChars < chars && now - lastMountAt < LONGEST_WAIT_MS;
    },
    mounted(now) {
      if (lastMountAt > Number.NEGATIVE_INFINITY && longestWait < WAIT_LOW_MS) {
        chars = Math.min(MOST_CHARS, chars * GROWTH);
      }
      lastMountAt = now;
      longestWait = 0;
    },
    timerWaited(wait) {
      longestWait = Math.max(longestWait, wait);
      if (wait > WAIT_HIGH_MS) chars = Math.max(FEWEST_CHARS, chars * SHRINK);
    },
  };
}
