// The page's turns: a holder keeps mounting and typesetting waiting while its work runs, gives
// the turn back however the work ends, and never keeps it for good.
import { afterEach, expect, test, vi } from 'vitest';
import { afterNextFrame, holdTurn, turnHeld } from '@/markdown/frameTurns';

afterEach(() => vi.useRealTimers());

test.each([
  ['settles', () => Promise.resolve('drawn')],
  ['fails', () => Promise.reject(new Error('no library'))],
])('the turn is held while the work runs and given back when it %s', async (_, work) => {
  const holding = holdTurn(work);
  expect(turnHeld()).toBe(true);
  await holding.catch(() => undefined);
  expect(turnHeld()).toBe(false);
});

test('work that never settles gives the turn back after a few seconds', async () => {
  vi.useFakeTimers();
  void holdTurn(() => new Promise(() => undefined));
  expect(turnHeld()).toBe(true);
  await vi.advanceTimersByTimeAsync(3000);
  expect(turnHeld()).toBe(false);
});

test('a step waiting for a frame goes on without one when the window has none', async () => {
  vi.useFakeTimers();
  vi.stubGlobal('requestAnimationFrame', () => 0);
  let done = false;
  void afterNextFrame().then(() => (done = true));
  await vi.advanceTimersByTimeAsync(99);
  expect(done).toBe(false);
  await vi.advanceTimersByTimeAsync(2);
  expect(done).toBe(true);
  vi.unstubAllGlobals();
});
