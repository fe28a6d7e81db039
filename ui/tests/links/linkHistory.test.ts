import { expect, test } from 'vitest';
import { EMPTY_HISTORY, followedFrom, step, type LinkHistory, type ReadingPlace } from '@/links/linkHistory';

const place = (path: string, scrollTop = 0): ReadingPlace => ({ path, scrollTop });

test('back and forward walk the places followed, in order', () => {
  let history: LinkHistory = followedFrom(followedFrom(EMPTY_HISTORY, place('a', 10)), place('b', 20));
  const back1 = step(history, 'back', place('c', 30))!;
  expect(back1.to).toEqual(place('b', 20));
  const back2 = step(back1.history, 'back', place('b', 25))!;
  expect(back2.to).toEqual(place('a', 10));
  expect(step(back2.history, 'back', place('a'))).toBeNull();
  const forward = step(back2.history, 'forward', place('a', 11))!;
  expect(forward.to).toEqual(place('b', 25));
  history = forward.history;
  expect(history).toEqual({ back: [place('a', 11)], forward: [place('c', 30)] });
});

test.each([
  ['forward on an empty history', EMPTY_HISTORY, 'forward'],
  ['back on an empty history', EMPTY_HISTORY, 'back'],
] as const)('%s goes nowhere', (_name, history, direction) => {
  expect(step(history, direction, place('x'))).toBeNull();
});

test('following a link drops the way forward', () => {
  const back = step(followedFrom(EMPTY_HISTORY, place('a')), 'back', place('b'))!;
  expect(back.history.forward).toHaveLength(1);
  expect(followedFrom(back.history, place('a'))).toEqual({ back: [place('a')], forward: [] });
});

test('a long walk keeps the latest hundred places', () => {
  let history = EMPTY_HISTORY;
  for (let index = 0; index < 150; index += 1) history = followedFrom(history, place(`d${index}`));
  expect(history.back).toHaveLength(100);
  expect(history.back[0]).toEqual(place('d50'));
});
