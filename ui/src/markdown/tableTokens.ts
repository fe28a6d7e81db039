// The rows of one table in markdown-it's token stream.
import type { Token } from 'markdown-it';

/** A column's alignment from the delimiter row; '' for none. Only these values reach a style. */
export type CellAlign = '' | 'left' | 'center' | 'right';

export interface CollectedRow {
  header: boolean;
  cells: string[];
  /** Present only in a table with at least one aligned column. */
  align?: CellAlign[];
}

const ALIGNMENTS: Readonly<Record<string, CellAlign>> = {
  'text-align:left': 'left',
  'text-align:center': 'center',
  'text-align:right': 'right',
};

function cellAlign(cell: Token): CellAlign {
  return ALIGNMENTS[cell.attrGet('style') ?? ''] ?? '';
}

/**
 * Collects the table opening at `start`; each cell's HTML comes from `cellHtml` (given the
 * cell's inline token, or nothing). Returns the rows and the index just after `table_close`.
 */
export function collectTable(
  tokens: readonly Token[],
  start: number,
  cellHtml: (inline: Token | undefined) => string,
): { rows: CollectedRow[]; next: number } {
  const rows: CollectedRow[] = [];
  let inHead = false;
  let row: CollectedRow | null = null;
  let depth = 0;
  let index = start;
  for (; index < tokens.length; index += 1) {
    const token = tokens[index]!;
    if (token.type === 'table_open') depth += 1;
    else if (token.type === 'table_close') {
      depth -= 1;
      if (depth === 0) break;
    } else if (token.type === 'thead_open') inHead = true;
    else if (token.type === 'thead_close') inHead = false;
    else if (token.type === 'tr_open') row = { header: inHead, cells: [], align: [] };
    else if (token.type === 'tr_close') {
      if (row && row.cells.length > 0) rows.push(row);
      row = null;
    } else if (token.type === 'th_open' || token.type === 'td_open') {
      const inline = tokens[index + 1];
      row?.cells.push(cellHtml(inline?.type === 'inline' ? inline : undefined));
      row?.align?.push(cellAlign(token));
    }
  }
  const aligned = rows.some((collected) => collected.align?.some((value) => value !== ''));
  for (const collected of rows) if (!aligned) delete collected.align;
  return { rows, next: index + 1 };
}
