// What the hostile-document tests look at: the reader's blocks as one string of markup, and a
// detached element to query it with, so nothing in it can reach the test's own document.
import { renderDocumentBlocks } from '@/markdown/renderDocument';

export function parse(html: string): HTMLElement {
  const container = document.implementation.createHTMLDocument('').createElement('div');
  container.innerHTML = html;
  return container;
}

/** Every block the reader would mount for `source`, table cells included, joined. */
export function readerMarkup(source: string, documentPath: string): string {
  return renderDocumentBlocks(source, documentPath)
    .map((block) => {
      if (block.kind === 'html') return block.html;
      if (block.kind === 'table') return block.rows.flatMap((row) => row.cells).join('');
      return '';
    })
    .join('\n');
}
