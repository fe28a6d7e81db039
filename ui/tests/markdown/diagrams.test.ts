import { describe, expect, test } from 'vitest';
import { mermaidConfig } from '@/markdown/drawDiagrams';
import { renderBlocksToHtml } from '@/markdown/renderBlocksToHtml';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { sanitizeDiagramSvg } from '@/markdown/sanitize';

describe('where diagrams are', () => {
  test.each([
    ['```mermaid\ngraph TD\n  A-->B\n```', 'graph TD\n  A--&gt;B'],
    ['~~~ Mermaid title\nsequenceDiagram\n~~~', 'sequenceDiagram'],
    ['- item\n  ```mermaid\n  pie\n  ```', 'pie'],
  ])('%j is a diagram placeholder holding its source', (markdown, source) => {
    const html = renderBlocksToHtml(renderDocumentBlocks(markdown));
    expect(html).toContain(`<div class="md-diagram">${source}</div>`);
    expect(renderDocumentBlocks(markdown).some((block) => block.kind === 'code')).toBe(false);
  });

  test('other fences stay code', () => {
    expect(renderDocumentBlocks('```mermaidx\nA\n```')[0]).toMatchObject({ kind: 'code', lang: 'mermaidx' });
  });

  test('markup in a diagram source is text', () => {
    const html = renderBlocksToHtml(
      renderDocumentBlocks('```mermaid\ngraph TD\nA["<img src=x onerror=alert(1)>"]\n```'),
    );
    expect(html).not.toContain('<img');
  });
});

describe('the diagram library settings', () => {
  test('strict, with text labels, and out of a document’s %%{init}%% reach', () => {
    const config = mermaidConfig('dark');
    expect(config).toMatchObject({
      securityLevel: 'strict',
      htmlLabels: false,
      flowchart: { htmlLabels: false },
    });
    expect(config.secure).toEqual(
      expect.arrayContaining(['securityLevel', 'htmlLabels', 'flowchart', 'themeCSS', 'secure']),
    );
  });
});

describe('the drawing’s sanitiser', () => {
  const svg = (inner: string) =>
    `<svg xmlns="http://www.w3.org/2000/svg" id="d1" viewBox="0 0 10 10">${inner}</svg>`;

  test.each([
    ['a script', '<script>alert(1)</script>', /script|alert/],
    ['an event handler', '<rect onclick="alert(1)" onload="x()" width="5"/>', /onclick|onload/],
    [
      'a link target',
      '<a href="javascript:alert(1)" xlink:href="https://example.com"><text>t</text></a>',
      /href|javascript|example/,
    ],
    [
      'an HTML label',
      '<foreignObject><div onclick="x()">html</div></foreignObject>',
      /foreignObject|onclick|<div/,
    ],
    ['an external image', '<image href="https://example.com/a.png"/>', /image|example/],
    [
      'a loading stylesheet',
      '<style>@import url(https://example.com/a.css); #d1 { fill: red }</style>',
      /<style|example/,
    ],
    ['a reference', '<use href="#other"/>', /<use|href/],
  ])('%s goes', (_name, inner, gone) => {
    expect(sanitizeDiagramSvg(svg(inner))).not.toMatch(gone);
  });

  test('the drawing, its text and its own stylesheet stay', () => {
    const clean = sanitizeDiagramSvg(
      svg(
        '<style>#d1 .node rect { fill: #eee; }</style><g class="node"><rect width="5" height="5"></rect><text x="1" y="2">节点 A</text></g>',
      ),
    );
    expect(clean).toContain('<style>#d1 .node rect { fill: #eee; }</style>');
    const gradient = sanitizeDiagramSvg(svg('<style>#d1 .edge { fill: url(#d1-gradient); }</style>'));
    expect(gradient).toContain('url(#d1-gradient)');
    for (const loading of [
      'url(https://example.com/a.png)',
      "url('//example.com/a')",
      'u\\72l(https://example.com)',
    ]) {
      expect(sanitizeDiagramSvg(svg(`<style>#d1 { fill: ${loading}; }</style>`))).not.toContain('<style');
    }
    expect(clean).toContain('<text x="1" y="2">节点 A</text>');
  });
});
