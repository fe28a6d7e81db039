import { describe, expect, it } from 'vitest';
import { findCountText, matchNumberAt, matchStarts, selectionOffsetIn } from '@/reader/findCount';

describe('the find count', () => {
  it.each([
    ['a b A ab', 'a', [0, 4, 6]],
    ['aaaa', 'aa', [0, 2]],
    ['查找 查找', ' 查找 ', [0, 3]],
    ['abc', '', []],
    ['abc', 'x', []],
  ])('finds %j in %j', (text, query, starts) => {
    expect(matchStarts(text, query)).toEqual(starts);
  });

  it('numbers the match the selection starts at', () => {
    expect(matchNumberAt([0, 4, 6], 4)).toBe(2);
    expect(matchNumberAt([0, 4, 6], 5)).toBe(2);
    expect(matchNumberAt([3], 0)).toBe(0);
    expect(matchNumberAt([], 10)).toBe(0);
  });

  it.each([
    ['x', 2, 5, '第 2 项，共 5 项'],
    ['x', 0, 0, '无结果'],
    ['x', 0, 3, '共 3 项'],
    ['  ', 0, 0, ''],
  ])('shows %j, %i of %i as %j', (query, current, total, text) => {
    expect(findCountText(query, current, total)).toBe(text);
  });

  it('measures the selection from the start of the document', () => {
    document.body.innerHTML =
      '<div id="doc"><h1>标题</h1><p>一段 <b>粗体</b> 文字</p></div><p id="out">x</p>';
    const root = document.getElementById('doc')!;
    const bold = root.querySelector('b')!.firstChild!;
    const selection = window.getSelection()!;
    selection.removeAllRanges();
    const range = document.createRange();
    range.setStart(bold, 1);
    range.setEnd(bold, 2);
    selection.addRange(range);
    expect(selectionOffsetIn(root, selection)).toBe('标题一段 粗'.length);
    selection.selectAllChildren(document.getElementById('out')!);
    expect(selectionOffsetIn(root, selection)).toBeNull();
  });
});
