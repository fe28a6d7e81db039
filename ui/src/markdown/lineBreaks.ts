// How a single line break inside a paragraph is read. Kept (the default), it is a line break.
// Not kept, it joins the lines: with a space between Latin words, with nothing between two
// characters of Chinese, Japanese or Korean script, which are written without spaces. Breaks
// the author marked (two trailing spaces, a backslash) always stay.
import type MarkdownIt from 'markdown-it';

export interface RenderOptions {
  /** Whether a single newline inside a paragraph is a line break. */
  keepLineBreaks: boolean;
}

export const DEFAULT_RENDER_OPTIONS: RenderOptions = { keepLineBreaks: true };

// Han, kana, Hangul, and the CJK and full-width punctuation set between them.
const CJK =
  /[\u2e80-\u2fdf\u3000-\u30ff\u3100-\u31ff\u3400-\u4dbf\u4e00-\u9fff\uac00-\ud7af\uf900-\ufaff\uff00-\uffef]/u;

/** Whether lines ending in `before` and starting with `after` join with no space. */
export function joinsWithoutSpace(before: string, after: string): boolean {
  const last = Array.from(before).at(-1) ?? '';
  const first = Array.from(after)[0] ?? '';
  return CJK.test(last) && CJK.test(first);
}

/** Joins soft breaks as the text's script wants; for an engine that does not keep them. */
export function joinLinesPlugin(md: MarkdownIt): void {
  md.renderer.rules.softbreak = (tokens, index) => {
    const before = tokens[index - 1];
    const after = tokens[index + 1];
    if (before?.type === 'text' && after?.type === 'text' && joinsWithoutSpace(before.content, after.content))
      return '';
    return '\n';
  };
}
