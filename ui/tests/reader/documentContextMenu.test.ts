import { describe, expect, it } from 'vitest';
import { documentMenuItems, imageAddress, placeUnder } from '@/reader/documentContextMenu';

describe('the document context menu', () => {
  it.each([
    [{ selection: '', link: null, image: null, canFind: false }, ['全选']],
    [{ selection: '文字', link: null, image: null, canFind: true }, ['复制', '全选', '在文档中查找…']],
    [
      { selection: '', link: 'https://a.example/', image: null, canFind: true },
      ['全选', '复制链接地址', '在文档中查找…'],
    ],
    [
      { selection: 'x', link: 'b.md', image: '/docs/a.png', canFind: true },
      ['复制', '全选', '复制链接地址', '复制图片地址', '在文档中查找…'],
    ],
  ])('offers what fits the place: %o', (place, labels) => {
    expect(documentMenuItems(place).map((item) => item.label)).toEqual(labels);
  });

  it('names a document image by its file path and leaves other addresses as written', () => {
    expect(imageAddress('asset://localhost/%2Fhome%2Fa%2F%E5%9B%BE.png')).toBe('/home/a/图.png');
    expect(imageAddress('https://a.example/x.png')).toBe('https://a.example/x.png');
    expect(imageAddress('asset://localhost/%E0%A4')).toBe('asset://localhost/%E0%A4');
  });

  it('finds the link and the image around the clicked element', () => {
    document.body.innerHTML =
      '<a href="other.md"><img src="asset://localhost/%2Fd%2Fp.png"><span id="in">t</span></a><p id="out">p</p><a href="">e</a>';
    expect(placeUnder(document.querySelector('img'))).toEqual({ link: 'other.md', image: '/d/p.png' });
    expect(placeUnder(document.getElementById('in'))).toEqual({ link: 'other.md', image: null });
    expect(placeUnder(document.getElementById('out'))).toEqual({ link: null, image: null });
    expect(placeUnder(document.querySelector('a[href=""]'))).toEqual({ link: null, image: null });
    expect(placeUnder(null)).toEqual({ link: null, image: null });
  });
});
