import { expect, test } from 'vitest';
import { runFindStep, type WindowFind } from '@/markdown/findInPage';

function recorder(): { find: WindowFind; calls: unknown[][] } {
  const calls: unknown[][] = [];
  return { calls, find: (...args) => (calls.push(args), true) };
}

test('a find step searches the trimmed query forwards, case-insensitive, wrapping, in frames, without dialog', () => {
  const { find, calls } = recorder();
  runFindStep('  needle ', find);
  expect(calls).toEqual([['needle', false, false, true, false, true, false]]);
});

test.each(['', '   ', '\t\n'])('a blank query %j does nothing', (query) => {
  const { find, calls } = recorder();
  runFindStep(query, find);
  expect(calls).toEqual([]);
});

test('a web view without find does nothing', () => {
  expect(() => runFindStep('needle', null)).not.toThrow();
});
