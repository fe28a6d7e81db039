// A table drawn from its markup in one go must be the table a view per cell draws.
import { describe, expect, test } from 'vitest';
import type { TableRow } from '@/markdown/renderBlock';
import { tableMarkup } from '@/markdown/tableMarkup';

/** The table a view per cell draws: a head only with a header row, each cell's HTML set alone. */
function drawnCellByCell(rows: readonly TableRow[]): string {
  const table = document.createElement('table');
  const head = rows.filter((row) => row.header);
  const sections: [HTMLTableSectionElement, readonly TableRow[], 'th' | 'td'][] = [];
  if (head.length > 0) sections.push([table.createTHead(), head, 'th']);
  sections.push([table.createTBody(), rows.filter((row) => !row.header), 'td']);
  for (const [section, sectionRows, tag] of sections) {
    for (const row of sectionRows) {
      const tr = section.insertRow();
      row.cells.forEach((html, index) => {
        const cell = document.createElement(tag);
        const align = row.align?.[index] ?? '';
        if (align !== '') cell.style.textAlign = align;
        cell.innerHTML = html;
        tr.append(cell);
      });
    }
  }
  return table.innerHTML;
}

function drawnFromMarkup(markup: string): string {
  const table = document.createElement('table');
  table.innerHTML = markup;
  return table.innerHTML;
}

describe('drawn in one go', () => {
  test.each<[string, TableRow[]]>([
    [
      'a head, a body and aligned columns',
      [
        { header: true, cells: ['名称', '<strong>值</strong>', ''], align: ['left', 'center', ''] },
        { header: false, cells: ['<code>a | b</code>', '1 &amp; 2', ''], align: ['left', 'center', ''] },
        { header: false, cells: ['<a href="#x">x</a>', '<img src="a.png" alt="a">', '<em>e</em>'] },
      ],
    ],
    ['no head', [{ header: false, cells: ['<p>段落</p>', '<ul><li>一</li></ul>'] }]],
    [
      'a row with fewer cells',
      [
        { header: true, cells: ['a', 'b'] },
        { header: false, cells: ['c'] },
      ],
    ],
    [
      'a cell with a tag that only reads like table markup',
      [{ header: false, cells: ['<tt>x</tt><thing>'] }],
    ],
  ])('%s', (_name, rows) => {
    const markup = tableMarkup(rows);
    expect(markup).not.toBeNull();
    expect(drawnFromMarkup(markup!)).toBe(drawnCellByCell(rows));
  });
});

describe('left to a view per cell', () => {
  test.each([
    ['a cell that opens a cell', '<td>x</td>'],
    ['a cell that closes a row', 'x</tr>'],
    ['a nested table', '<table><tbody><tr><td>x</td></tr></tbody></table>'],
    ['a caption', '<CAPTION>x</CAPTION>'],
  ])('%s', (_name, cell) => {
    expect(tableMarkup([{ header: false, cells: ['a', cell] }])).toBeNull();
  });
});

test('an alignment the delimiter row cannot give never reaches the markup', () => {
  const rows = [{ header: false, cells: ['x'], align: ['left;color:red" onclick="x()' as never] }];
  expect(tableMarkup(rows)).toBe('<tbody><tr><td>x</td></tr></tbody>');
});
