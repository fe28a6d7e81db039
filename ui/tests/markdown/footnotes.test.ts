import { describe, expect, test } from 'vitest';
import { renderBlocksToHtml } from '@/markdown/renderBlocksToHtml';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import type { RenderBatch } from '@/markdown/rawBlock';
import { streamDocumentBlocks } from '@/markdown/streamDocument';

const page = (markdown: string) => renderBlocksToHtml(renderDocumentBlocks(markdown));

describe('footnotes', () => {
  test.each([
    [
      'a reference and its note',
      'Text[^1].\n\n[^1]: The note.',
      [
        '<sup class="footnote-ref"><a href="#fn1" id="fnref1">[1]</a></sup>',
        '<li id="fn1" class="footnote-item"><p>The note. <a href="#fnref1" class="footnote-backref">',
      ],
    ],
    [
      'a named note used twice',
      'A[^n] b[^n]\n\n[^n]: Named.',
      ['id="fnref1"', 'id="fnref1:1"', 'href="#fnref1:1"'],
    ],
    [
      'an inline note',
      'Text^[inline *note*].',
      ['<li id="fn1" class="footnote-item"><p>inline <em>note</em>'],
    ],
    [
      'a reference in a table cell',
      '| a |\n|---|\n| x[^t] |\n\n[^t]: In a cell.',
      ['<td>x<sup class="footnote-ref"><a href="#fn1" id="fnref1">[1]</a></sup></td>', 'In a cell.'],
    ],
    ['a reference to no note stays text', 'Text[^missing].', ['Text[^missing].']],
  ])('%s', (_name, markdown, expected) => {
    const html = page(markdown);
    for (const part of expected) expect(html).toContain(part);
  });

  test('the notes come once, at the end, after every batch of a long document', () => {
    const prose = Array.from({ length: 3000 }, (_, i) => `段落 ${i}。`).join('\n\n');
    const markdown = `First^[one].\n\n${prose}\n\nLast^[two].\n`;
    const batches: RenderBatch[] = [];
    streamDocumentBlocks(markdown, (batch) => batches.push(batch));
    expect(batches.length).toBeGreaterThan(1);
    const html = batches
      .flatMap((batch) => batch.blocks.map((block) => (block.kind === 'html' ? block.html : '')))
      .join('');
    expect(html.match(/<section class="footnotes">/g)).toHaveLength(1);
    expect(html.trimEnd().endsWith('</section>')).toBe(true);
    expect(page(markdown)).toBe(page(markdown));
  });

  test('a javascript: link inside a note is not a link', () => {
    const html = page(
      'Text[^x].\n\n[^x]: [click](javascript:alert(1)) <a href="javascript:alert(2)">raw</a>',
    );
    expect(html).toContain('footnote-item');
    expect(html).not.toMatch(/href="\s*javascript/i);
  });
});
