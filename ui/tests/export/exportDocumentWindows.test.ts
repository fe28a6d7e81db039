// The export's paths in the desktop shell on Windows.
import { vi, describe, expect, test } from 'vitest';

vi.hoisted(() => {
  Object.assign(window, {
    webkit: { messageHandlers: { lorvane: { postMessage: () => Promise.resolve(null) } } },
    __lorvaneHost: { platform: 'windows' },
  });
});

import { composeExportDocument, defaultPdfPath, exportTitle } from '@/export/exportDocument';
import { exportBody } from '@/export/exportToPdf';

describe('default path and title', () => {
  test.each([
    ['D:\\notes\\Plan.MD', 'D:\\notes\\Plan.pdf', 'Plan'],
    ['D:\\notes\\readme.markdown', 'D:\\notes\\readme.pdf', 'readme'],
    ['D:\\notes\\todo.TXT', 'D:\\notes\\todo.pdf', 'todo'],
    ['D:/notes/a.b.md', 'D:\\notes\\a.b.pdf', 'a.b'],
    ['D:\\notes\\.md', 'D:\\notes\\export.pdf', '文档'],
    ['D:\\notes\\x.md.bak', 'D:\\notes\\x.md.bak.pdf', 'x.md.bak'],
    ['C:\\doc.md', 'C:\\doc.pdf', 'doc'],
    ['doc.md', '.\\doc.pdf', 'doc'],
  ])('%s proposes %s, titled %s', (mdPath, pdfPath, title) => {
    expect(defaultPdfPath(mdPath)).toBe(pdfPath);
    expect(exportTitle(mdPath)).toBe(title);
  });
});

test('the source line shows the path with backslashes', () => {
  const html = composeExportDocument('t', '', 'D:/notes/a.md', true);
  expect(html).toContain('<p class="export-source">D:\\notes\\a.md</p>');
});

test.each([
  ['![a](../img/a.png)', 'file:///D:/img/a.png'],
  ['![a](https://example.com/a.png)', 'https://example.com/a.png'],
  ['![a](%E5%9B%BE%20%E7%89%87/a%20b.png)', 'file:///D:/notes/%E5%9B%BE%20%E7%89%87/a%20b.png'],
])('the image %s is written as %s', (markdown, source) => {
  const body = exportBody({ mdPath: 'D:\\notes\\doc.md', markdown, flushParagraph: true });
  const container = document.createElement('div');
  container.innerHTML = body;
  expect(container.querySelector('img')?.getAttribute('src')).toBe(source);
});
