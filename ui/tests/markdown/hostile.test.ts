// The hostile fixture, through every form the pipeline produces, must come out inert.
import { describe, expect, test } from 'vitest';
import hostile from '../fixtures/hostile.md?raw';
import { rewriteImageSources } from '@/markdown/imageSources';
import { extractOutline } from '@/markdown/wholeDocument';
import { renderBlocksToHtml } from '@/markdown/renderBlocksToHtml';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { parse, readerMarkup } from './readerMarkup';

const DOC = '/home/u/docs/hostile.md';

const readerHtml = readerMarkup(hostile, DOC);
const exportHtml = rewriteImageSources(renderBlocksToHtml(renderDocumentBlocks(hostile)), DOC, 'export');

describe.each([
  ['reader blocks', readerHtml],
  ['export string', exportHtml],
])('%s', (_, html) => {
  const root = parse(html);
  const elements = [...root.querySelectorAll('*')];

  test('no active or foreign elements survive', () => {
    const banned = 'script, iframe, frame, object, embed, meta, base, link, style, svg, math, noscript';
    expect(root.querySelectorAll(banned)).toHaveLength(0);
    expect(root.querySelectorAll('img')).not.toHaveLength(0);
  });

  test('no handlers, script or data links, srcdoc, popovers or downloads', () => {
    for (const element of elements) {
      for (const name of element.getAttributeNames()) {
        expect(name, element.outerHTML).not.toMatch(/^on|^srcdoc$|^popover|^download$|^command/);
      }
    }
    for (const link of root.querySelectorAll('[href]')) {
      expect(link.getAttribute('href')).not.toMatch(/^\s*(?:javascript|vbscript|data):/i);
    }
  });

  test('forms cannot submit anywhere and buttons do not submit', () => {
    const forms = root.querySelectorAll('form');
    expect(forms.length).toBeGreaterThan(0);
    for (const form of forms) expect(form.getAttributeNames()).toEqual([]);
    for (const button of root.querySelectorAll('button')) expect(button.getAttribute('type')).toBe('button');
  });

  test('names that would clobber document properties are gone', () => {
    expect(root.querySelector('[name="open"]')).toBeNull();
    expect(root.querySelector('[id="title"]')).toBeNull();
  });

  test('every image loads a file next to the document, each source one attribute', () => {
    const sources = [...root.querySelectorAll('img[src]')].map((image) => image.getAttribute('src'));
    for (const source of sources) expect(source).toMatch(/^file:\/\/\/home\/u\/docs\//);
    expect(sources).toContain('file:///home/u/docs/x%22onerror%3D%22alert(1).png');
    expect(sources).toContain('file:///home/u/docs/a%22%20onerror%3D%22alert(1)');
    expect(sources).toContain('file:///home/u/docs/q%22%3E%3Cb%20onmouseover%3Dalert(1)%3E.png');
  });

  test('image-map areas keep their links for the click rule', () => {
    const areas = [...root.querySelectorAll('area')].map((area) => area.getAttribute('href'));
    expect(areas).toEqual(['other.md', 'https://example.com/area']);
  });
});

test('the crafted fence label stays text in the export string', () => {
  const block = parse(exportHtml).querySelector('.md-code-block')!;
  expect(block.querySelector('.md-code-lang')?.textContent).toBe('"><img');
  expect(block.querySelector('code')?.className).toBe('hljs language-"><img');
  expect(block.querySelector('img')).toBeNull();
});

test('heading markup reaches the outline as plain text only', () => {
  const entries = extractOutline(hostile);
  expect(entries.map((entry) => entry.text)).toEqual(['Hostile document', 'Injected <b>heading</b>']);
  expect(entries[1]!.id).toBe('img-src-x-onerror-alert-1-injected-lt-b-gt-heading-lt-b-gt');
});
