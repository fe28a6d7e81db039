// The pacing of a long document's frames: frames grow while the page keeps answering quickly,
// shrink as soon as it kept input waiting, stay within their bounds, and a frame waits for
// more only while more is coming and not for long.
import { expect, test } from 'vitest';
import { createMountPacing } from '@/markdown/mountPacing';

const KB = 1024;

/** Mounts `frames` frames 16 ms apart, the longest timer wait before each being `wait`. */
function run(pacing: ReturnType<typeof createMountPacing>, frames: number, wait: number, from = 0): number {
  let now = from;
  for (let frame = 0; frame < frames; frame++) {
    pacing.timerWaited(wait);
    pacing.mounted(now);
    now += 16;
  }
  return now;
}

test.each([
  ['a calm page lets frames grow to their largest', 10, 200, 192 * KB],
  ['a page that keeps input waiting shrinks them to their smallest', 90, 200, 16 * KB],
  ['a page in between leaves them as they are', 60, 200, 40 * KB],
])('%s', (_, wait, frames, chars) => {
  const pacing = createMountPacing();
  run(pacing, frames, wait);
  expect(pacing.chars).toBeCloseTo(chars, -2);
});

test('one long wait shrinks the next frame at once, and blocks follow characters', () => {
  const pacing = createMountPacing();
  const now = run(pacing, 20, 10);
  const grown = pacing.chars;
  const grownBlocks = pacing.blocks;
  expect(grown).toBeGreaterThan(40 * KB);
  pacing.timerWaited(120);
  expect(pacing.chars).toBeLessThan(grown);
  expect(pacing.blocks).toBeLessThan(grownBlocks);
  run(pacing, 1, 10, now);
  expect(pacing.blocks).toBeGreaterThanOrEqual(1);
});

test.each([
  ['too little is ready and more is coming', 8 * KB, true, 50, true],
  ['enough is ready', 64 * KB, true, 50, false],
  ['nothing more is coming', 8 * KB, false, 50, false],
  ['the last frame that mounted was long ago', 8 * KB, true, 500, false],
])('whether a frame waits for more: %s', (_, ready, moreComing, sinceLast, waits) => {
  const pacing = createMountPacing();
  pacing.mounted(1000);
  expect(pacing.shouldWait(ready, moreComing, 1000 + sinceLast)).toBe(waits);
});
