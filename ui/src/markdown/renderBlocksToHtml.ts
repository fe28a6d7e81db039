// The string form of rendered blocks, for the PDF export. It has the reader's classes so one
// stylesheet can style both, but no interactive parts (no copy button).
import { codeBlockContentMarkup } from './codeBlockMarkup';
import type { RenderBlock, TableRow } from './renderBlock';
import { tableContentMarkup } from './tableMarkup';

const FOLDED_FRONT_MATTER = '<details class="md-front-matter">';
const OPEN_FRONT_MATTER = '<details class="md-front-matter" open="">';

function tableHtml(rows: TableRow[]): string {
  return `<div class="md-table-wrap"><table class="md-table">${tableContentMarkup(rows)}</table></div>`;
}

function blockHtml(block: RenderBlock): string {
  switch (block.kind) {
    case 'html':
      // On paper the document's metadata is shown, not folded away.
      return `<div class="md-html-block">${block.html.replaceAll(FOLDED_FRONT_MATTER, OPEN_FRONT_MATTER)}</div>`;
    case 'table':
      return tableHtml(block.rows);
    case 'code':
      return `<div class="md-code-block">\n${codeBlockContentMarkup(block, 'paper')}</div>`;
  }
}

/** All blocks as one HTML string, one line break between blocks. */
export function renderBlocksToHtml(blocks: readonly RenderBlock[]): string {
  return blocks.map(blockHtml).join('\n');
}
