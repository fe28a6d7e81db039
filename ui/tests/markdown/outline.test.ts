import { expect, test } from 'vitest';
import { extractOutline } from '@/markdown/wholeDocument';
import { renderDocumentBlocks } from '@/markdown/renderDocument';

function renderedIds(markdown: string): string[] {
  return renderDocumentBlocks(markdown).flatMap((block) =>
    block.kind === 'html' ? [...block.html.matchAll(/ id="([^"]*)"/g)].map((match) => match[1]!) : [],
  );
}

test.each([
  [
    'a link shows its label; the id keeps the target',
    '# Setup [guide](guide.md)',
    [{ level: 1, text: 'Setup guide', id: 'setup-guide-guide-md' }],
  ],
  [
    'a setext heading joins its lines with nothing between',
    'First line\nsecond line\n---',
    [{ level: 2, text: 'First linesecond line', id: 'first-line-second-line' }],
  ],
  ['trailing hashes are dropped', '### Notes \\#\\#', [{ level: 3, text: 'Notes', id: 'notes' }]],
  ['a hash inside a word stays', '## C#', [{ level: 2, text: 'C#', id: 'c' }]],
  [
    'code, emphasis and image alt text count; raw HTML tags do not',
    '###### `x` *y* ![alt **b**](i.png) <b>z</b>',
    [{ level: 6, text: 'x y alt b z', id: 'x-y-alt-b-i-png-b-z-b' }],
  ],
  ['entities are text', '# a &lt;b&gt; &amp;', [{ level: 1, text: 'a <b> &', id: 'a-lt-b-gt-amp' }]],
])('%s', (_, markdown, entries) => {
  expect(extractOutline(markdown)).toEqual(entries);
});

test('a heading without text gets no entry but keeps its place in the id sequence', () => {
  const markdown = '# Intro\n\n## ![](a.png)\n\n## ![](a.png)\n\n# Intro\n';
  expect(extractOutline(markdown)).toEqual([
    { level: 1, text: 'Intro', id: 'intro' },
    { level: 1, text: 'Intro', id: 'intro-1' },
  ]);
  expect(renderedIds(markdown)).toEqual(['intro', 'a-png', 'a-png-1', 'intro-1']);
});

test('outline ids equal the rendered ids across fences, tables and nested blocks', () => {
  const markdown = [
    '# Intro',
    '```',
    '# not a heading',
    '```',
    '> ## Intro',
    '',
    '| t |',
    '|---|',
    '| c |',
    '',
    '- item',
    '  # Intro',
    '',
    'Intro',
    '=====',
    '# 日本語のテキスト',
    '# Q&A 入门',
  ].join('\n');
  const outlineIds = extractOutline(markdown).map((entry) => entry.id);
  expect(outlineIds).toEqual(['intro', 'intro-1', 'intro-2', 'intro-3', '日本語', 'q-a-入门']);
  expect(renderedIds(markdown)).toEqual(outlineIds);
});

test('a blank document has no outline', () => {
  expect(extractOutline('  \n')).toEqual([]);
});
