// Pieces of a code block's markup shared by the reader view and the string form.

/** The label shown for a fence: its language, or "text" when it names none. */
export function codeLabel(lang: string): string {
  return lang === '' ? 'text' : lang;
}

/** One line number per line; the line break removed from the fence's end adds none. */
export function codeLineCount(content: string): number {
  return content.split('\n').length;
}

/**
 * The line numbers as one text, a line each: the reader's gutter draws it as written, where an
 * element per line cost a long document thousands of elements to make and lay out.
 */
export function codeLineNumbers(content: string): string {
  return Array.from({ length: codeLineCount(content) }, (_, index) => index + 1).join('\n');
}

/** The reader leaves out `language-text`; the string form always carries the class. */
export type LanguageClassUse = 'omit-for-text' | 'always';

export function codeElementClass(label: string, use: LanguageClassUse): string {
  if (use === 'omit-for-text' && label === 'text') return 'hljs';
  return `hljs language-${label}`;
}

/** Escapes text for an element body or a double- or single-quoted attribute. */
export function escapeHtml(text: string): string {
  return text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#39;');
}
