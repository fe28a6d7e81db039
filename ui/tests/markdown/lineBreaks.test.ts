import { describe, expect, test } from 'vitest';
import { joinsWithoutSpace } from '@/markdown/lineBreaks';
import { renderDocumentBlocks } from '@/markdown/renderDocument';

function html(markdown: string, keepLineBreaks: boolean): string {
  return renderDocumentBlocks(markdown, undefined, { keepLineBreaks })
    .map((block) => (block.kind === 'html' ? block.html : ''))
    .join('');
}

describe('single line breaks', () => {
  test.each([
    ['Latin lines', 'one\ntwo', '<p>one<br>\ntwo</p>\n', '<p>one\ntwo</p>\n'],
    ['Chinese lines', '第一行\n第二行', '<p>第一行<br>\n第二行</p>\n', '<p>第一行第二行</p>\n'],
    ['Chinese punctuation', '句子。\n下一句', '<p>句子。<br>\n下一句</p>\n', '<p>句子。下一句</p>\n'],
    ['Chinese then Latin', '中文\nEnglish', '<p>中文<br>\nEnglish</p>\n', '<p>中文\nEnglish</p>\n'],
    ['Japanese kana', 'ひらがな\nカタカナ', '<p>ひらがな<br>\nカタカナ</p>\n', '<p>ひらがなカタカナ</p>\n'],
    ['a marked break (two spaces)', 'one  \ntwo', '<p>one<br>\ntwo</p>\n', '<p>one<br>\ntwo</p>\n'],
    ['a marked break (backslash)', '中文\\\n中文', '<p>中文<br>\n中文</p>\n', '<p>中文<br>\n中文</p>\n'],
    [
      'a break after markup',
      '**粗**\n体',
      '<p><strong>粗</strong><br>\n体</p>\n',
      '<p><strong>粗</strong>\n体</p>\n',
    ],
  ])('%s: kept, then joined', (_name, markdown, kept, joined) => {
    expect(html(markdown, true)).toBe(kept);
    expect(html(markdown, false)).toBe(joined);
  });

  test('keeping breaks is the default and renders as before', () => {
    const markdown = '# T\n\na\nb\n\n中\n文\n';
    expect(renderDocumentBlocks(markdown)).toEqual(
      renderDocumentBlocks(markdown, undefined, { keepLineBreaks: true }),
    );
  });

  test.each([
    ['中', '文', true],
    ['。', 'a', false],
    ['a', '中', false],
    ['한', '국', true],
    ['', '中', false],
  ])('%j then %j joins without a space: %s', (before, after, joined) => {
    expect(joinsWithoutSpace(before, after)).toBe(joined);
  });
});
