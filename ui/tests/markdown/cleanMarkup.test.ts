// Markup the worker vouches for must be what the sanitiser would have left; anything it cannot
// read that plainly must go to the sanitiser.
import { describe, expect, test } from 'vitest';
import features from '../fixtures/features.md?raw';
import hostile from '../fixtures/hostile.md?raw';
import hostileConstructs from '../fixtures/hostile-constructs.md?raw';
import { generatedDocument } from '../fixtures/generatedDocument';
import { checkCleanMarkup } from '@/markdown/cleanMarkup';
import { finishBlocks } from '@/markdown/finishBlocks';
import type { RawBlock, RenderBatch } from '@/markdown/rawBlock';
import type { RenderBlock } from '@/markdown/renderBlock';
import { sanitizeHtml } from '@/markdown/sanitize';
import { streamDocumentBlocks } from '@/markdown/streamDocument';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { parse, readerMarkup } from './readerMarkup';

/** The markup a page shows for `html`, as its parser builds it. */
function shown(html: string): string {
  return parse(html).innerHTML;
}

/** Every fragment of HTML the renderer hands over for `markdown`, cells included. */
function fragmentsOf(markdown: string): string[] {
  const fragments: string[] = [];
  streamDocumentBlocks(markdown, (batch) => {
    for (const block of batch.blocks) {
      if (block.kind === 'html') fragments.push(block.html);
      if (block.kind === 'table') for (const row of block.rows) fragments.push(...row.cells);
    }
  });
  return fragments;
}

const changelog = Array.from(
  { length: 40 },
  (_, i) =>
    `<a id="v${i}"></a>\n\n## 版本 ${i} <small>(2024-01-${i + 1})</small>\n\n` +
    `- 修复 [#${i}](https://example.org/${i}) <!-- 备注 --> a < b\n- <kbd>Ctrl</kbd> "引号" & 'x'\n\n` +
    '<table>\n<tr><th>LTS</th></tr>\n<tr><td>\n<a href="#v1">v1</a><br/>\n</td></tr>\n</table>\n',
).join('\n');

describe('markup found clean is what the sanitiser leaves', () => {
  test.each([
    ['the feature tour', features, true],
    ['a generated document', generatedDocument(60_000), true],
    ['a changelog with raw HTML between its sections', changelog, true],
    ['a hostile document', hostile, false],
    ['hostile constructs', hostileConstructs, true],
  ])('%s', (_name, markdown, someAccepted) => {
    let accepted = 0;
    for (const fragment of fragmentsOf(markdown)) {
      const clean = checkCleanMarkup(fragment);
      if (!clean) continue;
      accepted += 1;
      expect(shown(clean.html), fragment).toBe(shown(sanitizeHtml(fragment)));
    }
    if (someAccepted) expect(accepted).toBeGreaterThan(0);
  });

  test.each([
    ['an anchor', '<a id="v1"></a>', ['v1']],
    ['a named anchor and a labelled link', '<a name="top" aria-label="顶部" href="#top">t</a>', ['top']],
    ['upper-case tags and a closed void', '<P CLASS="x">a<BR/>b</P>', []],
    ['a comment, cut out', '<p>a<!-- 备注 -->b</p><!---->', []],
    ['a < that opens no tag', '<p>a < b <= c <3 &lt;x&gt; &amp;</p>', []],
    ['a task box', '<li><input type="checkbox" class="md-task-box" disabled="" checked=""> x</li>', []],
    [
      'links the sanitiser keeps',
      '<a href="docs/a%20b.md#x">a</a><a href="mailto:a@b.c?x=1&amp;y=2">m</a>',
      [],
    ],
    ['a raw table the parser adds a body to', '<table><tr><td>a</td></tr></table>', []],
    ['blocks a paragraph cannot hold', '<p><div>x</div></p>', []],
    ['an ordered list from 3', '<ol start="3" reversed>\n<li>x</li>\n</ol>', []],
    ['an image', '<p><img src="images/a%20b.png" alt="图" width="40"></p>', []],
  ])('accepted: %s', (_name, html, names) => {
    const clean = checkCleanMarkup(html);
    expect(clean).not.toBeNull();
    expect(clean!.marks.names).toEqual(names);
    expect(clean!.html).not.toContain('<!--');
    expect(shown(clean!.html)).toBe(shown(sanitizeHtml(html)));
  });
});

describe('left to the sanitiser', () => {
  test.each([
    ['a script URL', '<a href="javascript:alert(1)">x</a>'],
    ['a script URL behind white space', '<a href="java\tscript:alert(1)">x</a>'],
    ['a script URL behind a reference', '<a href="java&#x73;cript:alert(1)">x</a>'],
    ['an unknown scheme', '<a href="ms-settings:display">x</a>'],
    ['a value the sanitiser trims', '<a href=" #x">x</a>'],
    ['a value that closes markup', '<p title="--&gt;">x</p>'],
    ['a single-quoted value', "<a href='#x'>x</a>"],
    ['an unquoted value', '<a href=#x>x</a>'],
    ['an event handler', '<p onclick="alert(1)">x</p>'],
    ['a style attribute', '<p style="color:red">x</p>'],
    ['a download link', '<a href="#x" download="">x</a>'],
    ['a popover', '<div popover="">x</div>'],
    ['an image that would load a script', '<img src="javascript:alert(1)">'],
    ['an image that reports its loading', '<img src="a.png" onerror="alert(1)">'],
    ['an image with a source set', '<img src="a.png" srcset="b.png 2x">'],
    ['an image by its old name', '<image src="a.png">'],
    ['a form and a button', '<form><button>b</button></form>'],
    ['a script', '<script>alert(1)</script>'],
    ['a stylesheet', '<style>p{}</style>'],
    ['no-script content', '<noscript><p title="</noscript><img src=x onerror=alert(1)>"></p></noscript>'],
    ['a text area', '<textarea><p>x</p></textarea>'],
    ['SVG', '<svg><circle r="1"></circle></svg>'],
    ['MathML', '<math><mi>x</mi></math>'],
    ['a template', '<template><p>x</p></template>'],
    ['a custom element', '<x-card>x</x-card>'],
    ['a doctype', '<!DOCTYPE html><p>x</p>'],
    ['a processing instruction', '<?xml version="1.0"?><p>x</p>'],
    ['a comment that ends at once', '<!--><p>x</p>'],
    ['a comment closed by --!>', '<!-- a --!><p>x</p>'],
    ['a comment left open', '<p>x</p><!-- a'],
    ['an end tag with a space', '<p>x</ p>'],
    ['attributes run together', '<a href="#x"title="t">x</a>'],
    ['an element left open', '<ul>\n<li>one</li>\n<li>two'],
    ['stray end tags', '</li></ul>'],
    ['an end tag for a void element', '<br></br>'],
    ['misnested elements', '<b><i>x</b></i>'],
    ['a NUL', '<p>a\0b</p>'],
    ['a named reference in a value', '<a href="#x&amp=1">x</a>'],
  ])('%s', (_name, html) => {
    expect(checkCleanMarkup(html)).toBeNull();
  });
});

/** The markup the page shows for `markdown`, finished batch by batch, pieces joined. */
function pageMarkup(markdown: string, marks: 'as handed over' | 'dropped'): string {
  const batches: RenderBatch[] = [];
  streamDocumentBlocks(markdown, (batch) => batches.push(batch));
  const unmarked = (block: RawBlock): RawBlock => {
    if (block.kind === 'html') return { ...block, clean: undefined };
    if (block.kind === 'table')
      return { ...block, rows: block.rows.map((row) => ({ ...row, clean: undefined })) };
    return block;
  };
  const run = { block: null };
  const blocks: RenderBlock[] = batches.flatMap((batch) =>
    finishBlocks(marks === 'dropped' ? batch.blocks.map(unmarked) : batch.blocks, '/home/u/文 档/a.md', run),
  );
  return blocks
    .map((block) => {
      if (block.kind === 'html')
        return [block.html, ...(block.continuation?.pieces.value ?? [])].map(shown).join('');
      if (block.kind === 'table') return block.rows.flatMap((row) => row.cells.map(shown)).join('|');
      return block.content;
    })
    .join('\n');
}

describe('the page', () => {
  const images =
    '![a](images/a.png) ![b](<图 片/示例 图.png> "标题") ![c](https://e.example/c.png)\n\n' +
    '<!-- x --><p><img src="b&amp;c.png" alt="&quot;"><img src="../up.png"></p>\n\n' +
    '| 图 | 说明 |\n|---|---|\n| ![t](t%20t.png) | 表中 |\n';

  test.each([
    ['the feature tour', features],
    ['images in prose, raw HTML and a table', images],
    ['a changelog with raw HTML between its sections', changelog],
    ['hostile constructs', hostileConstructs],
  ])('shows %s as it would with every fragment sanitised', (_name, markdown) => {
    expect(pageMarkup(markdown, 'as handed over')).toBe(pageMarkup(markdown, 'dropped'));
  });

  test('points image sources of markup found clean at the document folder', () => {
    const html = pageMarkup(images, 'as handed over');
    expect(html).toContain('src="file:///home/u/%E6%96%87%20%E6%A1%A3/images/a.png"');
    expect(html).toContain('src="https://e.example/c.png"');
    expect(html).toContain('/b%26c.png"');
    expect(html).toContain('src="file:///home/u/up.png"');
  });

  test('sanitises markup found clean whose id names a property of the document', () => {
    const html = readerMarkup('<a id="cookie"></a>\n\n<a name="title"></a>\n\n# 说明\n', '/d/a.md');
    expect(html).not.toMatch(/id="cookie"|name="title"/);
    expect(html).toContain('id="说明"');
  });

  test('sanitises a whole run when one of its pieces was not found clean', () => {
    const prose = Array.from({ length: 3000 }, (_, i) => `<span>段落 ${i}</span>`).join('\n\n');
    const source = `${prose}\n\n<a href="javascript:alert(1)" onclick="x()">坏</a>\n\n${prose}\n`;
    const blocks = renderDocumentBlocks(source, '/d/a.md');
    const html = blocks.map((block) => (block.kind === 'html' ? block.html : '')).join('');
    expect(html).toContain('段落 2999');
    expect(html).not.toMatch(/javascript|onclick/);
  });
});
