// A document rendered in one go, for the PDF export and wherever the whole page is wanted at
// once: the renderer's blocks collected, then finished as the reader finishes them.
import { finishBlocks } from './finishBlocks';
import { DEFAULT_RENDER_OPTIONS, type RenderOptions } from './lineBreaks';
import type { RenderBlock } from './renderBlock';
import { collectDocument } from './wholeDocument';

/**
 * The blocks of a document. With `mdFilePath` (non-blank) image sources are rewritten for the
 * reader; without it they stay as written.
 */
export function renderDocumentBlocks(
  markdown: string,
  mdFilePath?: string,
  options: RenderOptions = DEFAULT_RENDER_OPTIONS,
): RenderBlock[] {
  const documentPath = mdFilePath !== undefined && mdFilePath.trim() !== '' ? mdFilePath : undefined;
  return finishBlocks(collectDocument(markdown, options).blocks, documentPath, { block: null });
}
