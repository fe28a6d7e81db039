// The blocks a document renders to: code and tables get their own views, everything else is
// sanitised HTML.
import type { ShallowRef } from 'vue';
import type { CellAlign } from './tableTokens';

export interface TableRow {
  header: boolean;
  /** Sanitised HTML of each cell's inline content. */
  cells: string[];
  /** Each cell's alignment, in a table with an aligned column. */
  align?: CellAlign[];
}

/** More of an html block's run, arriving after it was shown; appended in order. */
export interface HtmlContinuation {
  readonly pieces: ShallowRef<readonly string[]>;
}

/**
 * A code block may come with its highlighted HTML already made (off the page's thread); an
 * html block may come with a continuation still being filled.
 */
export type RenderBlock =
  | { kind: 'code'; lang: string; content: string; highlighted?: string }
  | { kind: 'table'; rows: TableRow[] }
  | { kind: 'html'; html: string; continuation?: HtmlContinuation };
