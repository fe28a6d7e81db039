// The blocks a document renders to: code and tables get their own views, everything else is
// sanitised HTML.

export interface TableRow {
  header: boolean;
  /** Sanitised HTML of each cell's inline content. */
  cells: string[];
}

export type RenderBlock =
  | { kind: 'code'; lang: string; content: string }
  | { kind: 'table'; rows: TableRow[] }
  | { kind: 'html'; html: string };
