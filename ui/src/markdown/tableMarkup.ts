// A lifted table's rows as the markup of one table. The reader parses it in one go, where a view
// per cell set each cell's HTML on its own (a 5 MB document holds tens of thousands of cells),
// and the string form for the export writes the same markup.
import type { TableRow } from './renderBlock';
import type { CellAlign } from './tableTokens';

/**
 * Markup that would change the table itself when parsed within it (close a cell or open one),
 * where set on a cell of its own it is dropped.
 */
const TABLE_STRUCTURE = /<\/?(?:table|caption|colgroup|col|thead|tbody|tfoot|tr|td|th)[\s/>]/i;

/** The only alignments a delimiter row gives, and so the only ones written into a style. */
const ALIGNMENTS = new Set<CellAlign>(['left', 'center', 'right']);

/** The alignment of a row's cell at `index`, or null when it has none. */
export function cellAlignment(row: TableRow, index: number): Exclude<CellAlign, ''> | null {
  const align = row.align?.[index] ?? '';
  return ALIGNMENTS.has(align) ? (align as Exclude<CellAlign, ''>) : null;
}

function rowMarkup(row: TableRow): string {
  const tag = row.header ? 'th' : 'td';
  const cells = row.cells.map((cell, index) => {
    const align = cellAlignment(row, index);
    return `<${tag}${align ? ` style="text-align: ${align};"` : ''}>${cell}</${tag}>`;
  });
  return `<tr>${cells.join('')}</tr>`;
}

/**
 * The content of the table element for `rows` (sanitised cells), as a view per cell draws it:
 * a head only when a row is one, and always a body.
 */
export function tableContentMarkup(rows: readonly TableRow[]): string {
  const head = rows.filter((row) => row.header).map(rowMarkup);
  const body = rows.filter((row) => !row.header).map(rowMarkup);
  return `${head.length > 0 ? `<thead>${head.join('')}</thead>` : ''}<tbody>${body.join('')}</tbody>`;
}

/**
 * `tableContentMarkup` for the reader, or null when a cell holds table markup, which only a
 * cell of its own parses as it should.
 */
export function tableMarkup(rows: readonly TableRow[]): string | null {
  if (rows.some((row) => row.cells.some((cell) => TABLE_STRUCTURE.test(cell)))) return null;
  return tableContentMarkup(rows);
}
