// The outline of a document: its headings in order, with the ids the renderer gives them.
import type { Token } from 'markdown-it';
import { slugifyHeading } from './slug';

/** Whether a document's outline may still grow (its render is under way) or is whole. */
export type OutlineGrowth = 'growing' | 'whole';

export interface TocEntry {
  /** 1 to 6, from the heading tag. */
  level: number;
  /** The heading's plain text (markup, raw HTML and link targets left out). */
  text: string;
  /** The id of the heading in the rendered page. */
  id: string;
}

function plainText(token: Token): string {
  if (!token.children) return token.content;
  let text = '';
  for (const child of token.children) {
    if (child.type === 'text' || child.type === 'code_inline' || child.type === 'emoji')
      text += child.content;
    else if (child.children) text += plainText(child);
  }
  return text;
}

const TRAILING_HASHES = /\s+#+\s*$/;

/**
 * The entry of one heading (its open token and the inline token after it), numbered with
 * `counts`; null for a heading without text, which still takes its id's place.
 */
export function headingEntry(open: Token, inline: Token, counts: Map<string, number>): TocEntry | null {
  const id = slugifyHeading(inline.content, counts);
  const text = plainText(inline).replace(TRAILING_HASHES, '').trim();
  return text === '' ? null : { level: Number(open.tag.slice(1)), text, id };
}
