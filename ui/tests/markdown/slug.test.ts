import { expect, test } from 'vitest';
import { slugifyHeading } from '@/markdown/slug';

test.each([
  ['Intro', 'intro'],
  ['Q&A 入门', 'q-a-入门'],
  ['日本語のテキスト', '日本語'],
  ['snake_case and 42', 'snake_case-and-42'],
  ['  --Leading and trailing--  ', 'leading-and-trailing'],
  ['Привет мир', 'section'],
  ['Ünïcödé', 'n-c-d'],
  ['ＡＢＣ：全角', '全角'],
  ['Setup [guide](x.md)', 'setup-guide-x-md'],
])('%s -> %s', (text, id) => {
  expect(slugifyHeading(text, new Map())).toBe(id);
});

test('repeated slugs are numbered per document, empty ones too', () => {
  const counts = new Map<string, number>();
  const ids = ['Intro', 'Intro', '!!!', 'Intro', '???', 'intro'].map((text) => slugifyHeading(text, counts));
  expect(ids).toEqual(['intro', 'intro-1', 'section', 'intro-2', '-1', 'intro-3']);
});
