// Turns the renderer's blocks into blocks the reader shows: sanitised, with image sources
// pointed at the document's folder. This is the page's half of rendering (sanitising needs a
// DOM). Markup the worker found as the sanitiser would leave it is shown as it came, once its
// ids and names pass the sanitiser's naming rule, which needs the page's document. Of the
// rest, fragments holding only the engine's own markup are sanitised together, in one pass
// per call, which gives each the result it would get alone; the others one by one.
import { shallowRef } from 'vue';
import { rewriteImageSources, rewriteImageSourcesIn } from './imageSources';
import type { RawBlock } from './rawBlock';
import type { HtmlContinuation, RenderBlock, TableRow } from './renderBlock';
import { namesAreSafe, sanitizeBalancedFragments, sanitizeHtml } from './sanitize';

type HtmlBlock = Extract<RenderBlock, { kind: 'html' }>;

/** Where the next piece of an unfinished html run goes. */
export interface OpenRun {
  block: HtmlBlock | null;
  /**
   * Puts a later piece of the run in its block; by default at once. A reader that paces what
   * goes into the page per frame queues it with the blocks instead.
   */
  append?: (continuation: HtmlContinuation, html: string) => void;
}

/** Whether markup the worker found clean (with `names`) may be shown as it came. */
function shownAsIs(names: readonly string[] | null | undefined): boolean {
  return names != null && namesAreSafe(names);
}

function finishAlone(html: string, mdFilePath: string | undefined): string {
  const clean = sanitizeHtml(html);
  return mdFilePath === undefined ? clean : rewriteImageSources(clean, mdFilePath, 'reader');
}

/** Sanitises the plain fragments of `raw` together; their results, in the order met. */
function finishPlainFragments(raw: readonly RawBlock[], mdFilePath: string | undefined): string[] {
  const fragments: string[] = [];
  for (const block of raw) {
    if (block.kind === 'html' && block.plain && !shownAsIs(block.cleanNames)) fragments.push(block.html);
    else if (block.kind === 'table' && block.plain) {
      for (const row of block.rows) {
        row.cells.forEach((cell, index) => {
          if (!shownAsIs(row.cleanNames?.[index])) fragments.push(cell);
        });
      }
    }
  }
  return sanitizeBalancedFragments(fragments).map((element) => {
    if (mdFilePath !== undefined) rewriteImageSourcesIn(element, mdFilePath, 'reader');
    return element.innerHTML;
  });
}

/**
 * The blocks to show for `raw`, in order. A piece that continues the run of the last html
 * block shown is appended to that block's continuation instead (`run` tracks it).
 */
export function finishBlocks(
  raw: readonly RawBlock[],
  mdFilePath: string | undefined,
  run: OpenRun,
): RenderBlock[] {
  const plain = finishPlainFragments(raw, mdFilePath);
  let next = 0;
  const blocks: RenderBlock[] = [];
  for (const block of raw) {
    if (block.kind === 'code') {
      blocks.push({ kind: 'code', lang: block.lang, content: block.content, highlighted: block.highlighted });
      run.block = null;
    } else if (block.kind === 'table') {
      const rows: TableRow[] = block.rows.map((row) => ({
        header: row.header,
        cells: row.cells.map((cell, index) => {
          if (shownAsIs(row.cleanNames?.[index])) return cell;
          return block.plain ? plain[next++]! : finishAlone(cell, mdFilePath);
        }),
        ...(row.align ? { align: row.align } : {}),
      }));
      blocks.push({ kind: 'table', rows });
      run.block = null;
    } else {
      const html = shownAsIs(block.cleanNames)
        ? block.html
        : block.plain
          ? plain[next++]!
          : finishAlone(block.html, mdFilePath);
      const continuation = block.continues ? run.block?.continuation : undefined;
      // A run whose markup the sanitiser drops whole (the stray closing tags after a lifted
      // fence) is left out, unless it is a piece of a run already shown.
      if (!continuation && !block.unfinished && html.trim() === '') {
        run.block = null;
        continue;
      }
      if (continuation) {
        if (run.append) run.append(continuation, html);
        else continuation.pieces.value = [...continuation.pieces.value, html];
      } else {
        const opened = block.unfinished ? { pieces: shallowRef<readonly string[]>([]) } : undefined;
        run.block = { kind: 'html', html, continuation: opened };
        blocks.push(run.block);
      }
      if (!block.unfinished) run.block = null;
    }
  }
  return blocks;
}
