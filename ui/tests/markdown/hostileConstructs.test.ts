// Payloads aimed at front matter, footnotes, math, diagrams, alerts, task lists and aligned
// tables: the reader's blocks and the export string, formulas typeset, come out inert.
import { describe, expect, test } from 'vitest';
import hostile from '../fixtures/hostile-constructs.md?raw';
import { renderBlocksToHtml } from '@/markdown/renderBlocksToHtml';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { typesetMathHtml } from '@/markdown/typesetMath';
import { parse, readerMarkup } from './readerMarkup';

const DOC = '/home/u/docs/hostile-constructs.md';

const readerHtml = readerMarkup(hostile, DOC);

describe.each([
  ['reader blocks', () => typesetMathHtml(readerHtml)],
  ['export string', () => typesetMathHtml(renderBlocksToHtml(renderDocumentBlocks(hostile)))],
])('%s', (_name, html) => {
  test('nothing can run, navigate or load', async () => {
    const root = parse(await html());
    expect(root.querySelectorAll('math').length).toBeGreaterThan(5);
    expect(
      root.querySelectorAll('script, iframe, object, embed, foreignObject, link, base, meta'),
    ).toHaveLength(0);
    for (const element of root.querySelectorAll('*')) {
      for (const name of element.getAttributeNames()) expect(name, element.outerHTML).not.toMatch(/^on/);
      expect(element.getAttribute('style') ?? '', element.outerHTML).not.toMatch(/url\s*\(/i);
    }
    for (const link of root.querySelectorAll('[href], [xlink\\:href]')) {
      expect(link.getAttribute('href') ?? '').toMatch(/^#fn/);
    }
    for (const image of root.querySelectorAll('img')) {
      expect(image.getAttribute('src') ?? '').not.toMatch(/^(?:https?|javascript|data):/i);
    }
  });

  test('front matter and alert titles are text, titles are fixed', async () => {
    const root = parse(await html());
    expect(root.querySelector('.md-front-matter td')?.textContent).toBe(
      "<script>alert('front matter')</script>",
    );
    expect(root.querySelector('.md-front-matter tr:nth-child(2) th')?.textContent).toBe(
      '<img src=x onerror=alert(1)>',
    );
    expect([...root.querySelectorAll('.md-alert-title')].map((title) => title.textContent)).toEqual(['警告']);
    expect(root.querySelector('.md-diagram')?.textContent).toContain('click A "javascript:alert(14)"');
  });
});
