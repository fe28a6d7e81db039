import { expect, test } from 'vitest';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { extractOutline } from '@/markdown/wholeDocument';

function html(markdown: string): string {
  return renderDocumentBlocks(markdown)
    .map((block) => (block.kind === 'html' ? block.html : ''))
    .join('');
}

test.each([
  [':smile: and :+1:', '<p>😄 and 👍</p>\n'],
  ['Ship it :rocket:!', '<p>Ship it 🚀!</p>\n'],
  ['**:heart:**', '<p><strong>❤️</strong></p>\n'],
  [':not_an_emoji:', '<p>:not_an_emoji:</p>\n'],
  ['Smileys :) :-( ;) stay text', '<p>Smileys :) :-( ;) stay text</p>\n'],
  ['`:smile:` in code', '<p><code>:smile:</code> in code</p>\n'],
  ['time 10:30:45 stays', '<p>time 10:30:45 stays</p>\n'],
])('%j', (markdown, expected) => {
  expect(html(markdown)).toBe(expected);
});

test('a shortcode in a fence is left as written', () => {
  expect(renderDocumentBlocks('```\n:smile:\n```')[0]).toMatchObject({ kind: 'code', content: ':smile:' });
});

test('the outline shows a heading emoji; the id is made from the source text', () => {
  expect(extractOutline('# :rocket: Launch')).toEqual([{ level: 1, text: '🚀 Launch', id: 'rocket-launch' }]);
});
