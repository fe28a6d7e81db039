// The string form of rendered blocks, for the PDF export. It has the reader's classes so one
// stylesheet can style both, but no interactive parts (no copy button).
import { codeElementClass, codeLabel, codeLineCount, escapeHtml } from './codeBlockParts';
import { highlightCode } from './highlight';
import type { RenderBlock, TableRow } from './renderBlock';
import { tableContentMarkup } from './tableMarkup';

const FOLDED_FRONT_MATTER = '<details class="md-front-matter">';
const OPEN_FRONT_MATTER = '<details class="md-front-matter" open="">';

function tableHtml(rows: TableRow[]): string {
  return `<div class="md-table-wrap"><table class="md-table">${tableContentMarkup(rows)}</table></div>`;
}

function codeHtml(lang: string, content: string): string {
  const label = codeLabel(lang);
  const escapedLabel = escapeHtml(label);
  const lineNumbers = Array.from(
    { length: codeLineCount(content) },
    (_, index) => `<span class="md-code-ln">${index + 1}</span>`,
  ).join('');
  const codeClass = escapeHtml(codeElementClass(label, 'always'));
  return [
    '<div class="md-code-block">',
    `<div class="md-code-toolbar"><span class="md-code-lang">${escapedLabel}</span></div>`,
    '<div class="md-code-scroll">',
    `<div class="md-code-gutter" aria-hidden="true">${lineNumbers}</div>`,
    `<pre class="md-code-pre"><code class="${codeClass}">${highlightCode(content, label)}</code></pre>`,
    '</div></div>',
  ].join('\n');
}

function blockHtml(block: RenderBlock): string {
  switch (block.kind) {
    case 'html':
      // On paper the document's metadata is shown, not folded away.
      return `<div class="md-html-block">${block.html.replaceAll(FOLDED_FRONT_MATTER, OPEN_FRONT_MATTER)}</div>`;
    case 'table':
      return tableHtml(block.rows);
    case 'code':
      return codeHtml(block.lang, block.content);
  }
}

/** All blocks as one HTML string, one line break between blocks. */
export function renderBlocksToHtml(blocks: readonly RenderBlock[]): string {
  return blocks.map(blockHtml).join('\n');
}
