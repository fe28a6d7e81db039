// The inside of a code block as markup, for the reader and for paper. The reader draws it as
// static markup rather than a view of its own: a long document holds thousands of code blocks,
// and a view each (its state, its icon views) cost more to make and lay out than the block.
import { codeElementClass, codeLabel, codeLineCount, codeLineNumbers, escapeHtml } from './codeBlockParts';
import { COPY_BUTTON_LABELS, copyIconMarkup } from './codeCopy';
import { highlightCode } from './highlight';

/** The reader's block has a copy button; the one on paper has none and numbers its lines one by one. */
export type CodeBlockForm = 'reader' | 'paper';

export interface CodeBlockSource {
  lang: string;
  content: string;
  /** The highlighted HTML when it was made elsewhere (off the page's thread). */
  highlighted?: string;
}

function lineNumbersMarkup(content: string, form: CodeBlockForm): string {
  if (form === 'reader') return codeLineNumbers(content);
  return Array.from(
    { length: codeLineCount(content) },
    (_, index) => `<span class="md-code-ln">${index + 1}</span>`,
  ).join('');
}

/** The children of a `.md-code-block` element. */
export function codeBlockContentMarkup(source: CodeBlockSource, form: CodeBlockForm): string {
  const label = codeLabel(source.lang);
  const codeClass = escapeHtml(codeElementClass(label, form === 'reader' ? 'omit-for-text' : 'always'));
  const highlighted = source.highlighted ?? highlightCode(source.content, label);
  const copyButton =
    form === 'reader'
      ? `<button type="button" class="md-code-copy" title="${COPY_BUTTON_LABELS.ready}" aria-label="${COPY_BUTTON_LABELS.ready}">${copyIconMarkup('ready')}</button>`
      : '';
  return [
    `<div class="md-code-toolbar"><span class="md-code-lang">${escapeHtml(label)}</span>${copyButton}</div>`,
    '<div class="md-code-scroll">',
    `<div class="md-code-gutter" aria-hidden="true">${lineNumbersMarkup(source.content, form)}</div>`,
    `<pre class="md-code-pre"><code class="${codeClass}">${highlighted}</code></pre>`,
    '</div>',
  ].join(form === 'reader' ? '' : '\n');
}
