// Image sources outside the desktop shell, on this (POSIX) test platform: the reader and the
// export both get file URLs.
import { describe, expect, test } from 'vitest';
import { decodePercentEscapes } from '@/markdown/percentDecode';
import { rewriteImageSources } from '@/markdown/imageSources';
import { renderDocumentBlocks } from '@/markdown/renderDocument';

const DOC = '/home/u/docs/a.md';

function parse(html: string): HTMLElement {
  const container = document.implementation.createHTMLDocument('').createElement('div');
  container.innerHTML = html;
  return container;
}

function sources(html: string): (string | null)[] {
  return [...parse(html).querySelectorAll('img')].map((image) => image.getAttribute('src'));
}

describe('percent decoding', () => {
  test.each([
    ['%E5%9B%BE%20%E7%89%87/a%20b.png', '图 片/a b.png'],
    ['100%25.png', '100%.png'],
    ['50%.png', '50%.png'],
    ['%zz%4', '%zz%4'],
    ['%E5%9B.png', '%E5%9B.png'],
    ['%C0%AF.png', '%C0%AF.png'],
    ['%ED%A0%80.png', '%ED%A0%80.png'],
    ['%FF%41', '%FFA'],
    ['%F0%9F%98%80%E5', '😀%E5'],
  ])('%s -> %s', (encoded, decoded) => {
    expect(decodePercentEscapes(encoded)).toBe(decoded);
  });
});

describe('rewriting', () => {
  test.each([
    ['img/a.png', 'file:///home/u/docs/img/a.png'],
    ['  ../x.png  ', 'file:///home/u/x.png'],
    ['//evil.example/x.png', 'file:///home/u/docs/evil.example/x.png'],
    ['a%2Fb.png', 'file:///home/u/docs/a/b.png'],
    ['https://e.example/x.png', 'https://e.example/x.png'],
    ['HTTP://e.example/x.png', 'HTTP://e.example/x.png'],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['file:///etc/x.png', 'file:///etc/x.png'],
    ['blob:lorvane://localhost/1', 'blob:lorvane://localhost/1'],
    ['asset://localhost/%2Fx.png', 'asset://localhost/%2Fx.png'],
  ])('%s -> %s', (source, rewritten) => {
    const html = `<p><img src="${source}" alt="a"></p>`;
    expect(sources(rewriteImageSources(html, DOC, 'reader'))).toEqual([rewritten]);
    expect(sources(rewriteImageSources(html, DOC, 'export'))).toEqual([rewritten]);
  });

  test('only the source changes; other attributes and text stay', () => {
    const html = '<p title="<img src=&quot;t.png&quot;>">x <img alt="A" src="a.png" width="20"></p>';
    const expected = parse(html);
    expected.querySelector('img')!.setAttribute('src', 'file:///home/u/docs/a.png');
    expect(parse(rewriteImageSources(html, DOC, 'reader')).isEqualNode(expected)).toBe(true);
  });

  test('HTML without images or without relative sources is returned as given', () => {
    const html = '<p>a &amp; b<br>c</p>';
    expect(rewriteImageSources(html, DOC, 'reader')).toBe(html);
    const remote = '<img src="https://e.example/x.png" >';
    expect(rewriteImageSources(remote, DOC, 'export')).toBe(remote);
  });

  test('Markdown and raw-tag references load the same file', () => {
    const blocks = renderDocumentBlocks(
      '![md](<图 片/a b.png>)\n\n<img src="图 片/a b.png">\n\n| ![cell](<图 片/a b.png>) |\n|---|\n',
      DOC,
    );
    const expected = 'file:///home/u/docs/%E5%9B%BE%20%E7%89%87/a%20b.png';
    const all = blocks.flatMap((block) =>
      block.kind === 'html'
        ? sources(block.html)
        : block.kind === 'table'
          ? block.rows.flatMap((row) => row.cells.flatMap(sources))
          : [],
    );
    expect(all).toEqual([expected, expected, expected]);
  });

  test('without a document path sources stay as written', () => {
    const [block] = renderDocumentBlocks('![a](img/a.png)', '   ');
    expect(block?.kind === 'html' && sources(block.html)).toEqual(['img/a.png']);
  });

  test.each([
    ['a quote and handler', '<img src=\'a" onerror="alert(1)\'>', 'a%22%20onerror%3D%22alert(1)'],
    [
      'entities that decode to markup',
      '<img src="q&quot;&gt;&lt;script&gt;.png">',
      'q%22%3E%3Cscript%3E.png',
    ],
    ['an ampersand entity', '<img src="a&amp;b&#39;c.png">', "a%26b'c.png"],
  ])('a source crafted with %s stays one attribute', (_, raw, encodedName) => {
    const rewritten = rewriteImageSources(raw, DOC, 'reader');
    const images = parse(rewritten).querySelectorAll('img');
    expect(images).toHaveLength(1);
    expect(images[0]!.getAttributeNames()).toEqual(['src']);
    expect(images[0]!.getAttribute('src')).toBe(`file:///home/u/docs/${encodedName}`);
    expect(parse(rewritten).querySelector('script')).toBeNull();
  });
});
