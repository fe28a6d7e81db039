import { describe, expect, test } from 'vitest';
import { readFrontMatter } from '@/markdown/frontMatter';
import { renderBlocksToHtml } from '@/markdown/renderBlocksToHtml';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { extractOutline } from '@/markdown/wholeDocument';

describe('reading front matter', () => {
  test.each([
    [
      'yaml',
      'title: 标题\nauthor: "A. Writer"\ndate: 2024-01-02',
      [
        ['title', '标题'],
        ['author', 'A. Writer'],
        ['date', '2024-01-02'],
      ],
    ],
    [
      'yaml',
      'tags:\n  - one\n  - two\nnested:\n  a: 1\n  b: [x]',
      [
        ['tags', '- one\n- two'],
        ['nested', 'a: 1\nb: [x]'],
      ],
    ],
    [
      'yaml',
      'tags:\n- one\n# comment\nempty:',
      [
        ['tags', '- one'],
        ['empty', ''],
      ],
    ],
    ['yaml', 'description: >\n  folded text\n  goes on', [['description', '>\nfolded text\ngoes on']]],
    ['yaml', '', []],
    [
      'toml',
      'title = "标题"\ncount = 3\n# note\n[owner]\nname = "x"\n',
      [
        ['title', '标题'],
        ['count', '3'],
        ['owner', 'name = "x"'],
      ],
    ],
    ['toml', 'list = [\n  1,\n  2,\n]', [['list', '[\n1,\n2,\n]']]],
  ] as const)('%s %j', (syntax, text, entries) => {
    expect(readFrontMatter(syntax, text)).toEqual(entries.map(([key, value]) => ({ key, value })));
  });

  test.each([
    ['yaml', '  indented: first'],
    ['yaml', '- a list at the top'],
    ['yaml', 'just some words'],
    ['toml', 'not toml at all'],
  ] as const)('%s %j cannot be read', (syntax, text) => {
    expect(readFrontMatter(syntax, text)).toBeNull();
  });
});

describe('rendering front matter', () => {
  test('a YAML block becomes a folded table, nothing of it in the outline, the text below unchanged', () => {
    const source = '---\ntitle: Guide\n# not a heading\n---\n\n# Intro\n\ntext\n';
    const blocks = renderDocumentBlocks(source);
    expect(blocks).toHaveLength(1);
    const html = blocks[0]!.kind === 'html' ? blocks[0]!.html : '';
    expect(html).toBe(
      '<details class="md-front-matter"><summary aria-label="文档属性"></summary>' +
        '<table><tbody><tr><th>title</th><td>Guide</td></tr></tbody></table></details>\n' +
        renderDocumentBlocks('# Intro\n\ntext\n')
          .map((block) => (block.kind === 'html' ? block.html : ''))
          .join(''),
    );
    expect(extractOutline(source)).toEqual([{ level: 1, text: 'Intro', id: 'intro' }]);
  });

  test.each([
    ['a TOML block', '+++\ntitle = "x"\n+++\ntext', 'md-front-matter'],
    ['a block with a "..." end', '---\na: 1\n...\ntext', 'md-front-matter'],
  ])('%s is read too', (_name, source, found) => {
    expect(renderBlocksToHtml(renderDocumentBlocks(source))).toContain(found);
  });

  test.each([
    ['a block not at the very start', 'text\n\n---\na: 1\n---\n'],
    ['a block never closed', '---\na: 1\n\ntext\n'],
    ['an indented opening', ' ---\na: 1\n---\n'],
  ])('%s stays Markdown, as before', (_name, source) => {
    expect(renderBlocksToHtml(renderDocumentBlocks(source))).not.toContain('md-front-matter');
  });

  test('a block that cannot be read is shown as its source in a code block', () => {
    const blocks = renderDocumentBlocks('---\n- not: a map\n---\n\ntext\n');
    expect(blocks[0]).toMatchObject({ kind: 'code', lang: 'yaml', content: '- not: a map' });
  });

  test('HTML in keys and values is text', () => {
    const html = renderBlocksToHtml(
      renderDocumentBlocks('---\n"<b>k</b>": <img src=x onerror=alert(1)>\n---\n'),
    );
    expect(html).toContain('<th>&lt;b&gt;k&lt;/b&gt;</th><td>&lt;img src=x onerror=alert(1)&gt;</td>');
    expect(html).not.toContain('<img');
  });

  test('the export shows the block open', () => {
    expect(renderBlocksToHtml(renderDocumentBlocks('---\na: 1\n---\n'))).toContain(
      '<details class="md-front-matter" open="">',
    );
  });
});
