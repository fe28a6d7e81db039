// How many times the find query occurs in the document in front, and which of them the find
// step selected: "第 N 项，共 M 项", or "无结果". Matches are counted as the web view's find
// matches them, without regard to case.

/** The starts of the matches of `query` in `text`, one after another, not overlapping. */
export function matchStarts(text: string, query: string): number[] {
  const needle = query.trim().toLocaleLowerCase();
  if (needle === '') return [];
  const haystack = text.toLocaleLowerCase();
  const starts: number[] = [];
  for (let at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.length)) {
    starts.push(at);
  }
  return starts;
}

/** 1-based: the match that starts at `offset`, or else the last one before it; 0 for none. */
export function matchNumberAt(starts: readonly number[], offset: number): number {
  let number = 0;
  for (const start of starts) {
    if (start > offset) break;
    number += 1;
  }
  return number;
}

export function findCountText(query: string, current: number, total: number): string {
  if (query.trim() === '') return '';
  if (total === 0) return '无结果';
  return current > 0 ? `第 ${current} 项，共 ${total} 项` : `共 ${total} 项`;
}

/** Where the page's selection starts, as an offset into `root`'s text; null when outside it. */
export function selectionOffsetIn(root: Node, selection: Selection | null): number | null {
  if (!selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  if (!root.contains(range.startContainer)) return null;
  const before = root.ownerDocument!.createRange();
  before.setStart(root, 0);
  before.setEnd(range.startContainer, range.startOffset);
  return before.toString().length;
}
