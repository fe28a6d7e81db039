// A lifted table's rows as the markup of one table: the page parses it in one go, where a view
// per cell set each cell's HTML on its own (a 5 MB document holds tens of thousands of cells).
import type { TableRow } from './renderBlock';

/**
 * Markup that would change the table itself when parsed within it (close a cell or open one),
 * where set on a cell of its own it is dropped.
 */
const TABLE_STRUCTURE = /<\/?(?:table|caption|colgroup|col|thead|tbody|tfoot|tr|td|th)[\s/>]/i;

/** The only alignments a delimiter row gives, and so the only ones written into a style. */
const ALIGNMENTS = new Set(['left', 'center', 'right']);

function cellsMarkup(row: TableRow, tag: 'th' | 'td'): string {
  const cells = row.cells.map((cell, index) => {
    const align = row.align?.[index] ?? '';
    const style = ALIGNMENTS.has(align) ? ` style="text-align: ${align};"` : '';
    return `<${tag}${style}>${cell}</${tag}>`;
  });
  return `<tr>${cells.join('')}</tr>`;
}

/**
 * The content of the table element for `rows` (sanitised cells), as a view per cell would draw
 * it: a head only when a row is one, and always a body. Null when a cell holds table markup,
 * which only a cell of its own parses as it should.
 */
export function tableMarkup(rows: readonly TableRow[]): string | null {
  if (rows.some((row) => row.cells.some((cell) => TABLE_STRUCTURE.test(cell)))) return null;
  const head = rows.filter((row) => row.header).map((row) => cellsMarkup(row, 'th'));
  const body = rows.filter((row) => !row.header).map((row) => cellsMarkup(row, 'td'));
  return `${head.length > 0 ? `<thead>${head.join('')}</thead>` : ''}<tbody>${body.join('')}</tbody>`;
}
