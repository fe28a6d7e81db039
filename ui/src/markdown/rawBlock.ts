// What the streaming renderer hands to the page: blocks rendered and highlighted but not yet
// sanitised (sanitising needs a DOM, which a worker does not have), with the markup it could
// vouch for without one marked.
import type { CleanMarks } from './cleanMarkup';
import type { RenderOptions } from './lineBreaks';
import type { TocEntry } from './outline';
import type { CellAlign } from './tableTokens';

export interface RawTableRow {
  header: boolean;
  /** Unsanitised HTML of each cell's inline content. */
  cells: string[];
  /** The marks of each cell the worker found clean (`cleanMarkup.ts`). */
  clean?: (CleanMarks | null)[];
  /** Each cell's alignment, in a table with an aligned column. */
  align?: CellAlign[];
}

/**
 * `plain` marks HTML that holds no raw HTML from the document, only the engine's own balanced
 * markup: sanitising several such runs in one pass gives each the same result as alone.
 * A run of HTML may come in pieces cut at top-level block boundaries, all of which belong in
 * one element: `continues` marks a piece that continues the run before it, `unfinished` one
 * that more pieces will follow. `clean` marks HTML the worker found to be as the sanitiser would
 * leave it, with what the page still checks and changes (`cleanMarkup.ts`).
 */
export type RawBlock =
  | { kind: 'code'; lang: string; content: string; highlighted: string }
  | { kind: 'table'; rows: RawTableRow[]; plain: boolean }
  | {
      kind: 'html';
      html: string;
      plain: boolean;
      continues: boolean;
      unfinished: boolean;
      clean?: CleanMarks;
    };

/** One hand-over: the next blocks in document order, the headings among them, how far in. */
export interface RenderBatch {
  blocks: RawBlock[];
  outline: TocEntry[];
  /** How much of the source has been rendered, 0 to 1. */
  progress: number;
  /** The last batch of the document. */
  done: boolean;
}

export interface RenderRequest {
  job: number;
  markdown: string;
  options: RenderOptions;
}

export type RenderReply = { job: number; batch: RenderBatch } | { job: number; failure: string };
