import { describe, expect, test } from 'vitest';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import type { RenderBlock } from '@/markdown/renderBlock';
import { parse } from './readerMarkup';

function kinds(blocks: RenderBlock[]): string[] {
  return blocks.map((block) => block.kind);
}

function htmlOf(block: RenderBlock | undefined): string {
  if (block?.kind !== 'html') throw new Error(`expected an html block, got ${block?.kind}`);
  return block.html;
}

describe('block extraction', () => {
  test.each(['', '   \n\t\n  '])('a blank document %j renders no blocks', (markdown) => {
    expect(renderDocumentBlocks(markdown, '/docs/a.md')).toEqual([]);
  });

  test('a fence inside a list item splits the list around a top-level code block', () => {
    const blocks = renderDocumentBlocks('- one\n- two\n  ```js\n  let x = 1;\n  ```\n  after\n- three\n');
    expect(kinds(blocks)).toEqual(['html', 'code', 'html']);
    expect(htmlOf(blocks[0])).toBe('<ul>\n<li>one</li>\n<li>two</li></ul>');
    expect(blocks[1]).toMatchObject({ kind: 'code', lang: 'js', content: 'let x = 1;' });
    // The rest of the list renders in the next run; its stray closing tags are dropped.
    expect(htmlOf(blocks[2])).toContain('after');
    expect(htmlOf(blocks[2])).toContain('<li>three</li>');
    expect(htmlOf(blocks[2])).not.toContain('</ul>\n</li>');
  });

  test('a fence inside a block quote is lifted out too', () => {
    const blocks = renderDocumentBlocks('> quoted\n>\n> ```\n> x\n> ```\n');
    expect(kinds(blocks)).toEqual(['html', 'code']);
    expect(blocks[1]).toMatchObject({ kind: 'code', lang: '', content: 'x' });
  });

  test.each([
    ['```Python extra words\nprint(1)\n```', 'python', 'print(1)'],
    ['```\nline 1\nline 2\n```', '', 'line 1\nline 2'],
    ['```go\n\n\n```', 'go', '\n'],
    ['~~~ RUST\nfn main() {}\n~~~', 'rust', 'fn main() {}'],
    ['```c\\+\\+\nx\n```', 'c++', 'x'],
  ])('fence %j -> lang %j', (markdown, lang, content) => {
    const blocks = renderDocumentBlocks(markdown);
    expect(blocks).toHaveLength(1);
    expect(blocks[0]).toMatchObject({ kind: 'code', lang, content });
  });

  test('tables keep inline formatting, links and column alignment, and drop empty rows', () => {
    const blocks = renderDocumentBlocks(
      '| **A** | B | C |\n|:--|--:|---|\n| `c` | [d](https://e.example) | e |\n| *f* |  | |\n',
    );
    const align = ['left', 'right', ''];
    expect(blocks).toEqual([
      {
        kind: 'table',
        rows: [
          { header: true, cells: ['<strong>A</strong>', 'B', 'C'], align },
          { header: false, cells: ['<code>c</code>', '<a href="https://e.example">d</a>', 'e'], align },
          { header: false, cells: ['<em>f</em>', '', ''], align },
        ],
      },
    ]);
  });

  test.each([
    ['no alignment at all', '|---|---|', undefined],
    ['centred', '|:-:|---|', ['center', '']],
    ['right', '| --: | :-- |', ['right', 'left']],
  ])('a delimiter row with %s', (_name, delimiter, align) => {
    const [block] = renderDocumentBlocks(`| a | b |\n${delimiter}\n| 1 | 2 |\n`);
    expect(block?.kind === 'table' && block.rows.map((row) => row.align)).toEqual([align, align]);
  });

  test('a table inside a list item is lifted out', () => {
    const blocks = renderDocumentBlocks('- item\n\n  | a |\n  |---|\n  | b |\n\n- next\n');
    expect(kinds(blocks)).toEqual(['html', 'table', 'html']);
  });

  test('an indented code block stays inside its html block as plain pre and code', () => {
    const blocks = renderDocumentBlocks('Text\n\n    indented <b>\n\nMore\n');
    expect(kinds(blocks)).toEqual(['html']);
    expect(htmlOf(blocks[0])).toBe(
      '<p>Text</p>\n<pre><code>indented &lt;b&gt;\n</code></pre>\n<p>More</p>\n',
    );
  });

  test('engine options: single line breaks, bare URLs and raw HTML', () => {
    const html = parse(htmlOf(renderDocumentBlocks('a\nb https://x.example <kbd>k</kbd> "q"')[0])).innerHTML;
    expect(html).toBe('<p>a<br>\nb <a href="https://x.example">https://x.example</a> <kbd>k</kbd> "q"</p>\n');
  });
});

describe('heading ids', () => {
  test('ids are unique across runs, tables and fences of one document', () => {
    const blocks = renderDocumentBlocks(
      '# Intro\n\n```\nx\n```\n\n# Intro\n\n| h |\n|---|\n| c |\n\n# Intro\n## !!!\n## ???\n',
    );
    const ids = blocks
      .filter((block) => block.kind === 'html')
      .flatMap((block) => [...block.html.matchAll(/id="([^"]*)"/g)].map((match) => match[1]));
    expect(ids).toEqual(['intro', 'intro-1', 'intro-2', 'section', '-1']);
  });

  test('each render starts a fresh count', () => {
    renderDocumentBlocks('# Intro');
    expect(htmlOf(renderDocumentBlocks('# Intro')[0])).toBe('<h1 id="intro">Intro</h1>\n');
  });

  test('a heading whose id names a property of the document keeps no id', () => {
    const html = htmlOf(renderDocumentBlocks('# Title\n\n## Cookie\n\n## Usage\n')[0]);
    expect(html).toBe('<h1>Title</h1>\n<h2>Cookie</h2>\n<h2 id="usage">Usage</h2>\n');
  });
});
