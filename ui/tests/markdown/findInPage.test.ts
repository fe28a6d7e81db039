import { expect, test } from 'vitest';
import { openDetailsHolding, runFindStep, type WindowFind } from '@/markdown/findInPage';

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

test('a find step that wraps into the find field moves on instead of stopping there', () => {
  {
    const calls: string[] = [];
    const find = (q: string) => {
      calls.push(q);
      return true;
    };
    let inBar = true;
    runFindStep('intro', find, () => {
      const was = inBar;
      inBar = false;
      return was;
    });
    expect(calls).toEqual(['intro', 'intro']);
    calls.length = 0;
    runFindStep('intro', find, () => false);
    expect(calls).toEqual(['intro']);
  }
});

test.each([
  ['属性作者', [true, false, true]],
  ['AUTHOR', [true, false, false]],
  ['文档属性', [false, false, false]],
  ['  ', [false, false, false]],
  ['nowhere', [false, false, false]],
])('find for %j opens the closed details whose hidden text holds it: %j', (query, opened) => {
  const root = document.createElement('div');
  root.innerHTML =
    '<details><summary>文档属性</summary><table><tr><td>author</td><td>属性作者</td></tr></table></details>' +
    '<details><summary>其他</summary><p>无关</p></details>' +
    '<details><summary>又一个</summary>属性作者</details>';
  openDetailsHolding(root, query);
  expect([...root.querySelectorAll('details')].map((details) => details.open)).toEqual(opened);
});
