// Turns the renderer's blocks into blocks the reader shows: sanitised, with image sources
// pointed at the document's folder. This is the page's half of rendering (sanitising needs a
// DOM). Markup the worker found as the sanitiser would leave it is shown as it came, once its
// ids and names pass the sanitiser's naming rule, which needs the page's document. Of the
// rest, fragments holding only the engine's own markup are sanitised together, in one pass
// per call, which gives each the result it would get alone; the others one by one.
import { shallowRef } from 'vue';
import type { CleanMarks } from './cleanMarkup';
import { rewriteCleanImageSources, rewriteImageSources, rewriteImageSourcesIn } from './imageSources';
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

/** The markup to show for a fragment the worker found clean, or null to sanitise it. */
function shownClean(
  html: string,
  clean: CleanMarks | null | undefined,
  mdFilePath: string | undefined,
): string | null {
  if (!clean || !namesAreSafe(clean.names)) return null;
  return mdFilePath === undefined
    ? html
    : rewriteCleanImageSources(html, clean.sources, mdFilePath, 'reader');
}

function finishAlone(html: string, mdFilePath: string | undefined): string {
  const clean = sanitizeHtml(html);
  return mdFilePath === undefined ? clean : rewriteImageSources(clean, mdFilePath, 'reader');
}

interface Fragment {
  html: string;
  clean: CleanMarks | null | undefined;
  plain: boolean;
}

/** The html blocks and table cells of `raw`, in order. */
function fragmentsOf(raw: readonly RawBlock[]): Fragment[] {
  const fragments: Fragment[] = [];
  for (const block of raw) {
    if (block.kind === 'html') fragments.push({ html: block.html, clean: block.clean, plain: block.plain });
    else if (block.kind === 'table') {
      for (const row of block.rows) {
        row.cells.forEach((html, index) =>
          fragments.push({ html, clean: row.clean?.[index], plain: block.plain }),
        );
      }
    }
  }
  return fragments;
}

/** What to show for each fragment of `raw`, in order; the plain ones to sanitise go together. */
function finishFragments(raw: readonly RawBlock[], mdFilePath: string | undefined): string[] {
  const fragments = fragmentsOf(raw);
  const shown = fragments.map((fragment) => shownClean(fragment.html, fragment.clean, mdFilePath));
  const together = fragments.filter((fragment, index) => fragment.plain && shown[index] === null);
  const sanitised = sanitizeBalancedFragments(together.map((fragment) => fragment.html)).map((element) => {
    if (mdFilePath !== undefined) rewriteImageSourcesIn(element, mdFilePath, 'reader');
    return element.innerHTML;
  });
  let next = 0;
  return fragments.map(
    (fragment, index) =>
      shown[index] ?? (fragment.plain ? sanitised[next++]! : finishAlone(fragment.html, mdFilePath)),
  );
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
  const finished = finishFragments(raw, mdFilePath);
  let next = 0;
  const blocks: RenderBlock[] = [];
  for (const block of raw) {
    if (block.kind === 'code') {
      blocks.push({ kind: 'code', lang: block.lang, content: block.content, highlighted: block.highlighted });
      run.block = null;
    } else if (block.kind === 'table') {
      const rows: TableRow[] = block.rows.map((row) => ({
        header: row.header,
        cells: row.cells.map(() => finished[next++]!),
        ...(row.align ? { align: row.align } : {}),
      }));
      blocks.push({ kind: 'table', rows });
      run.block = null;
    } else {
      const html = finished[next++]!;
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
