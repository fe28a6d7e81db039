// Heavy page work takes turns. A frame that lays out a new slice or a batch of formulas right
// after a step of a diagram's drawing (or the reverse) keeps input waiting for both, so while
// a drawing holds the turn, mounting and typesetting wait for a later frame, and the drawing's
// own steps share frames only with cheap ones.

/** How long one holder keeps the turn at most, should its work never settle. */
const LONGEST_HOLD_MS = 3000;
/** How long a step waits for a frame before it goes on without one (a hidden window has none). */
const FRAME_WAIT_MS = 100;

let holders = 0;

/** Whether mounting and typesetting should wait for a later frame. */
export function turnHeld(): boolean {
  return holders > 0;
}

/** Runs `work`, holding the turn until it settles (or for a few seconds at most). */
export async function holdTurn<T>(work: () => Promise<T>): Promise<T> {
  holders += 1;
  let released = false;
  const release = (): void => {
    if (released) return;
    released = true;
    holders -= 1;
  };
  const timer = setTimeout(release, LONGEST_HOLD_MS);
  try {
    return await work();
  } finally {
    clearTimeout(timer);
    release();
  }
}

/**
 * Resolves in the first task after the next frame: the layout of whatever the previous step
 * changed is then done, and a slice waiting for that frame is in.
 */
export function afterNextFrame(): Promise<void> {
  return new Promise((resolve) => {
    let done = false;
    const go = (): void => {
      if (done) return;
      done = true;
      clearTimeout(fallback);
      setTimeout(resolve, 0);
    };
    const fallback = setTimeout(go, FRAME_WAIT_MS);
    if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => go());
  });
}
