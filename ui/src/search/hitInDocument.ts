// Finding a search hit again in the rendered document. The host reports a line and column of the
// source text; the rendered page has no source lines, so the hit is found as the same occurrence
// of its text: the n-th one in the source is taken to be the n-th one in the page, or the last
// the page has when rendering left some out (a link's address, an HTML comment).
import type { SearchMatch } from './searchResults';

/** The matched text of a hit, as the host cut it from the line. */
export function hitText(match: SearchMatch): string {
  return match.preview.slice(match.previewStart, match.previewStart + match.length);
}

function fold(text: string, caseSensitive: boolean): string {
  return caseSensitive ? text : text.toLowerCase();
}

/** Offset in `source` of the start of line `line` (1-based) plus `column`; null past the end. */
export function offsetOf(source: string, line: number, column: number): number | null {
  let at = 0;
  for (let l = 1; l < line; l++) {
    const end = source.indexOf('\n', at);
    if (end < 0) return null;
    at = end + 1;
  }
  return at + column <= source.length ? at + column : null;
}

/** How many times `needle` occurs in `text` before `end`, without overlaps. */
export function occurrencesBefore(text: string, needle: string, end: number): number {
  if (needle === '') return 0;
  let count = 0;
  for (let at = text.indexOf(needle); at >= 0 && at < end; at = text.indexOf(needle, at + needle.length))
    count++;
  return count;
}

/** Which occurrence of its text the hit is, counting from the top of the source (0 = first). */
export function occurrenceIndex(source: string, match: SearchMatch, caseSensitive: boolean): number {
  const offset = offsetOf(source, match.line, match.column);
  if (offset === null) return 0;
  const needle = fold(hitText(match), caseSensitive);
  // Only the text up to the hit matters; lower-casing keeps UTF-16 offsets of the texts searched here.
  return occurrencesBefore(fold(source.slice(0, offset), caseSensitive), needle, offset);
}

interface TextPiece {
  node: Text;
  start: number;
}

/** The text of `root` as one string, with where each text node starts in it. */
function textOf(root: Node): { text: string; pieces: TextPiece[] } {
  const walker = root.ownerDocument!.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const pieces: TextPiece[] = [];
  let text = '';
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    pieces.push({ node: node as Text, start: text.length });
    text += (node as Text).data;
  }
  return { text, pieces };
}

function pointAt(pieces: TextPiece[], offset: number, preferEnd: boolean): { node: Text; offset: number } {
  let index = 0;
  for (let i = 0; i < pieces.length; i++) {
    const piece = pieces[i]!;
    const end = piece.start + piece.node.data.length;
    if (offset < end || (preferEnd && offset === end)) {
      index = i;
      break;
    }
    index = i;
  }
  const piece = pieces[index]!;
  return { node: piece.node, offset: Math.min(piece.node.data.length, Math.max(0, offset - piece.start)) };
}

export type OccurrenceLookup = 'exact' | 'nearest';

/**
 * A range over the `index`-th occurrence of `needle` in the text of `root`. With 'exact', null
 * when the page has fewer; with 'nearest', the last one there is (null only when there is none).
 */
export function occurrenceRange(
  root: Node,
  needle: string,
  index: number,
  caseSensitive: boolean,
  lookup: OccurrenceLookup,
): Range | null {
  if (needle === '') return null;
  const { text, pieces } = textOf(root);
  const haystack = fold(text, caseSensitive);
  const wanted = fold(needle, caseSensitive);
  let found = -1;
  let count = 0;
  for (let at = haystack.indexOf(wanted); at >= 0; at = haystack.indexOf(wanted, at + wanted.length)) {
    found = at;
    if (count++ === index) break;
  }
  if (found < 0 || (lookup === 'exact' && count <= index)) return null;
  const range = root.ownerDocument!.createRange();
  const start = pointAt(pieces, found, false);
  const end = pointAt(pieces, found + needle.length, true);
  range.setStart(start.node, start.offset);
  range.setEnd(end.node, end.offset);
  return range;
}
