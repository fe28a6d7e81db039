import { describe, expect, test } from 'vitest';
import { renderDocumentBlocks } from '@/markdown/renderDocument';

function html(markdown: string): string {
  return renderDocumentBlocks(markdown)
    .map((block) => (block.kind === 'html' ? block.html : ''))
    .join('');
}

const inline = (source: string) => `<span class="md-math">${source}</span>`;

describe('where math is', () => {
  test.each([
    ['Euler: $e^{i\\pi}+1=0$.', `<p>Euler: ${inline('e^{i\\pi}+1=0')}.</p>\n`],
    ['$x$ and $y$', `<p>${inline('x')} and ${inline('y')}</p>\n`],
    ['area $a<b$ here', `<p>area ${inline('a&lt;b')} here</p>\n`],
    [
      'display $$\\sum_i x_i$$ inline',
      '<p>display <span class="md-math md-math-display">\\sum_i x_i</span> inline</p>\n',
    ],
    ['$a \\$ b$', `<p>${inline('a \\$ b')}</p>\n`],
    ['**$x^2$**', `<p><strong>${inline('x^2')}</strong></p>\n`],
  ])('%j', (markdown, expected) => {
    expect(html(markdown)).toBe(expected);
  });

  test.each([
    ['prices', 'It costs $5 and $10 today.'],
    ['a space inside the opening', 'a $ x$ b'],
    ['a space inside the closing', 'a $x $ b'],
    ['a digit after the closing', '$x$1'],
    ['an escaped dollar', '\\$x$'],
    ['a lone dollar', 'just $ one'],
    ['an empty pair', 'empty $$ pair'],
    ['code', '`$x$`'],
  ])('%s stay text', (_name, markdown) => {
    expect(html(markdown)).not.toContain('md-math');
  });

  test.each([
    ['a block over lines', '$$\na^2 + b^2\n= c^2\n$$\n', 'a^2 + b^2\n= c^2'],
    ['a block on one line', '$$ x = 1 $$\n', 'x = 1'],
    ['a math fence', '```math\n\\frac{1}{2}\n```\n', '\\frac{1}{2}'],
    ['a MATH fence', '~~~ MATH\ny\n~~~\n', 'y'],
  ])('%s is a display formula', (_name, markdown, source) => {
    expect(html(markdown)).toBe(`<div class="md-math md-math-display">${source}</div>\n`);
  });

  test('an unclosed block stays text', () => {
    expect(html('$$\nx\n\ntext')).not.toContain('md-math');
  });

  test('a formula in a table cell is marked too', () => {
    const [table] = renderDocumentBlocks('| f |\n|---|\n| $x^2$ |\n');
    expect(table?.kind === 'table' && table.rows[1]!.cells[0]).toBe(inline('x^2'));
  });
});
