// When a document's raw HTML has closed all it opened, and when it cannot be followed at all.
import { describe, expect, test } from 'vitest';
import { RawHtmlBalance } from '@/markdown/rawHtmlBalance';

function balanceOf(...pieces: string[]): RawHtmlBalance {
  const balance = new RawHtmlBalance();
  for (const piece of pieces) balance.read(piece);
  return balance;
}

describe('raw HTML read piece by piece', () => {
  test.each([
    ['closed elements', ['<a id="x"></a>', '<p align="center"><b>x</b></p>'], true, true],
    ['void elements and a self-closed void', ['<br>', '<img src="a.png" alt="a>b"/>', '<hr/>'], true, true],
    ['an element closed in a later piece', ['<details>', '<summary>s</summary>', '</details>'], true, true],
    ['a complete comment', ['<!-- <div> -->'], true, true],
    ['plain text with a lone less-than sign', ['a < b and 3<4'], true, true],
    ['upper-case names', ['<DIV></div>'], true, true],
    ['an element still open', ['<div>', 'text'], false, true],
    ['a self-closing slash on an HTML element, which leaves it open', ['<div/>'], false, true],
  ])('%s', (_name, pieces, balanced, followable) => {
    const balance = balanceOf(...pieces);
    expect(balance.balanced).toBe(balanced);
    expect(balance.followable).toBe(followable);
  });

  test.each([
    ['a stray closing tag', '</p>'],
    ['misnested elements', '<b><i></b></i>'],
    ['an element the parser closes by its own rules', '<div><p>x</div>'],
    ['a closing tag on a void element', '</br>'],
    ['a comment never closed', '<!-- open'],
    ['a comment the tokenizer ends early', '<!-- a --!> <b> -->'],
    ['an abrupt comment', '<!--> <b>'],
    ['a tag cut off', '<a href="x>'],
    ['text read raw', '<script>"</div>"</script>'],
    ['a style sheet', '<style>p{}</style>'],
    ['foreign content', '<svg><path/></svg>'],
    ['a declaration', '<!DOCTYPE html>'],
    ['a processing instruction', '<?xml version="1.0"?>'],
    ['the document’s own body', '<body></body>'],
  ])('%s cannot be followed, and stays so', (_name, html) => {
    const balance = balanceOf(html, '<a></a>');
    expect(balance.followable).toBe(false);
    expect(balance.balanced).toBe(false);
  });

  test('starting over forgets what was read', () => {
    const balance = balanceOf('</p>');
    balance.reset();
    balance.read('<i></i>');
    expect(balance.balanced).toBe(true);
  });
});
