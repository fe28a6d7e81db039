// Turns a document into blocks. Fences and tables are lifted out of the token stream at
// whatever depth they stand; the tokens between them render as HTML runs, each sanitised on
// its own (the sanitiser closes what a run leaves open and drops stray closing tags).
import type { Token } from 'markdown-it';
import { createRenderEnv, markdownEngine, parseMarkdown, renderTokens, type RenderEnv } from './engine';
import { fenceLanguage } from './highlight';
import { rewriteImageSources } from './imageSources';
import type { RenderBlock } from './renderBlock';
import { sanitizeHtml } from './sanitize';
import { collectTable } from './tableTokens';

/** Sanitises, then (with a document path) points image sources at the document's folder. */
function finishHtml(html: string, mdFilePath: string | undefined): string {
  const clean = sanitizeHtml(html);
  return mdFilePath === undefined ? clean : rewriteImageSources(clean, mdFilePath, 'reader');
}

function codeBlock(fence: Token): RenderBlock {
  const info = fence.info ? markdownEngine().utils.unescapeAll(fence.info) : '';
  const content = fence.content.endsWith('\n') ? fence.content.slice(0, -1) : fence.content;
  return { kind: 'code', lang: fenceLanguage(info), content };
}

/** Collects one table; returns the block and the index just after its `table_close`. */
function tableBlock(
  tokens: Token[],
  start: number,
  env: RenderEnv,
  mdFilePath: string | undefined,
): { block: RenderBlock; next: number } {
  const { rows, next } = collectTable(tokens, start, (inline) =>
    inline ? finishHtml(renderTokens([inline], env), mdFilePath) : '',
  );
  return { block: { kind: 'table', rows }, next };
}

function startsOwnBlock(token: Token): boolean {
  return token.type === 'fence' || token.type === 'table_open';
}

/**
 * The blocks of a document. With `mdFilePath` (non-blank) image sources are rewritten for the
 * reader; without it they stay as written.
 */
export function renderDocumentBlocks(markdown: string, mdFilePath?: string): RenderBlock[] {
  const documentPath = mdFilePath !== undefined && mdFilePath.trim() !== '' ? mdFilePath : undefined;
  const env = createRenderEnv();
  const tokens = parseMarkdown(markdown, env);
  const blocks: RenderBlock[] = [];
  let index = 0;
  while (index < tokens.length) {
    const token = tokens[index]!;
    if (token.type === 'fence') {
      blocks.push(codeBlock(token));
      index += 1;
    } else if (token.type === 'table_open') {
      const { block, next } = tableBlock(tokens, index, env, documentPath);
      blocks.push(block);
      index = next;
    } else {
      let end = index + 1;
      while (end < tokens.length && !startsOwnBlock(tokens[end]!)) end += 1;
      const html = finishHtml(renderTokens(tokens.slice(index, end), env), documentPath);
      if (html.trim() !== '') blocks.push({ kind: 'html', html });
      index = end;
    }
  }
  return blocks;
}
