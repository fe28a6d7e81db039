import { describe, expect, test } from 'vitest';
import { CONSTRUCT_EXPORT_STYLES } from '@/markdown/exportConstructStyles';
import {
  composeExportDocument,
  defaultPdfPath,
  EXPORT_STYLESHEET,
  exportTitle,
} from '@/export/exportDocument';

describe('composeExportDocument', () => {
  const html = composeExportDocument(
    'A & <B> "C"',
    '<div class="md-html-block"><p>正文</p></div>',
    '/d/a&b.md',
    false,
  );
  const lines = html.split('\n');

  test('lays the document out line by line around the body', () => {
    expect(lines.slice(0, 4)).toEqual([
      '<!DOCTYPE html>',
      '<html lang="zh-CN" data-cn-flush="off">',
      '<head>',
      '<meta charset="utf-8">',
    ]);
    expect(lines[4]).toMatch(/^<meta http-equiv="Content-Security-Policy" content="[^"]*script-src 'none'/);
    expect(lines[5]).toBe('<meta name="viewport" content="width=device-width, initial-scale=1">');
    expect(lines[6]).toBe('<title>A &amp; &lt;B&gt; &quot;C&quot;</title>');
    expect(html).toContain(
      `<style>${EXPORT_STYLESHEET}${CONSTRUCT_EXPORT_STYLES}</style>\n</head>\n<body>\n`,
    );
    expect(lines.slice(-9)).toEqual([
      '<article class="export-doc" data-cn-flush="off">',
      '<header class="export-head">',
      '<h1 class="export-title">A &amp; &lt;B&gt; &quot;C&quot;</h1>',
      '<p class="export-source">/d/a&amp;b.md</p>',
      '</header>',
      '<div class="md-html-block"><p>正文</p></div>',
      '</article>',
      '</body>',
      '</html>',
    ]);
  });

  test('carries the paragraph setting on the root and the article', () => {
    const flush = composeExportDocument('t', '', '/a.md', true);
    expect(flush).toContain('<html lang="zh-CN" data-cn-flush="on">');
    expect(flush).toContain('<article class="export-doc" data-cn-flush="on">');
  });

  test('a document parsed from it has its policy, title and header', () => {
    const parsed = new DOMParser().parseFromString(html, 'text/html');
    expect(parsed.title).toBe('A & <B> "C"');
    expect(parsed.querySelector('.export-title')?.textContent).toBe('A & <B> "C"');
    const policy =
      parsed.querySelector('meta[http-equiv="Content-Security-Policy"]')?.getAttribute('content') ?? '';
    expect(policy).toContain("script-src 'none'");
    expect(policy).toMatch(/img-src [^;]*file:/);
  });
});

test('the stylesheet holds its rules in their order and starts and ends with a line break', () => {
  expect(EXPORT_STYLESHEET.startsWith('\n') && EXPORT_STYLESHEET.endsWith('\n')).toBe(true);
  const selectors = EXPORT_STYLESHEET.trim()
    .split('\n')
    .map((rule) => rule.slice(0, rule.indexOf(' {')));
  expect(selectors).toEqual([
    '@page',
    'html',
    'body',
    '.export-doc',
    '.export-doc h1, .export-doc h2, .export-doc h3',
    '.export-doc .md-code-block, .export-doc .md-table-wrap, .export-doc blockquote, .export-doc img',
    '.export-doc .md-code-block',
    '.export-doc .md-code-toolbar',
    '.export-doc .md-code-scroll',
    '.export-doc .md-code-gutter',
    '.export-doc .md-code-ln',
    '.export-doc .md-code-pre',
    '.export-doc .md-code-pre code',
    '.export-doc .md-table-wrap',
    '.export-doc .md-table',
    '.export-doc .md-table th, .export-doc .md-table td',
    '.export-doc .md-table th',
    '.export-doc code',
    '.export-doc .hljs-comment, .export-doc .hljs-quote',
    '.export-doc .hljs-keyword, .export-doc .hljs-selector-tag',
    '.export-doc .hljs-string, .export-doc .hljs-title, .export-doc .hljs-section',
    '.export-doc .hljs-number, .export-doc .hljs-literal',
    '.export-doc img',
    '.export-doc a',
    '.export-doc[data-cn-flush="on"] .md-html-block p',
    '.export-doc[data-cn-flush="off"] .md-html-block p',
    '.export-head',
    '.export-title',
  ]);
  expect(EXPORT_STYLESHEET).toContain('@page { size: A4; margin: 18mm 16mm; }');
  expect(EXPORT_STYLESHEET).toContain(
    '.export-doc[data-cn-flush="off"] .md-html-block p { text-indent: 2em; }',
  );
});

describe('POSIX paths', () => {
  test.each([
    ['/home/me/notes/Plan.MD', '/home/me/notes/Plan.pdf', 'Plan'],
    ['/a.md', '/a.pdf', 'a'],
    ['/home/me/.md', '/home/me/export.pdf', '文档'],
    ['/home/me/a\\b.md', '/home/me/a\\b.pdf', 'a\\b'],
  ])('%s proposes %s, titled %s', (mdPath, pdfPath, title) => {
    expect(defaultPdfPath(mdPath)).toBe(pdfPath);
    expect(exportTitle(mdPath)).toBe(title);
  });
});
