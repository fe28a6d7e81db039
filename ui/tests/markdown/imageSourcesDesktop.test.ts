// Inside the desktop shell on Windows: the reader loads images through the asset scheme,
// the export still uses file URLs, both with the Windows path rules.
import { vi, describe, expect, test } from 'vitest';

vi.hoisted(() => {
  // A stand-in for the host, present before the channel module captures it.
  Object.assign(window, {
    webkit: { messageHandlers: { lorvane: { postMessage: () => Promise.resolve(null) } } },
    __lorvaneHost: { platform: 'windows' },
  });
});

import { rewriteImageSources } from '@/markdown/imageSources';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { hostMarkdownServices } from '@/app/hostMarkdownServices';
import { provideMarkdownServices } from '@/markdown/services';

// The root hands rendered documents the host's services before anything renders.
provideMarkdownServices(hostMarkdownServices);

const DOC = 'D:\\notes\\doc.md';

function firstSource(html: string): string | null {
  const container = document.createElement('div');
  container.innerHTML = html;
  return container.querySelector('img')?.getAttribute('src') ?? null;
}

describe.each([
  ['img/a.png', 'D:\\notes\\img\\a.png', 'file:///D:/notes/img/a.png'],
  ['../a.png', 'D:\\a.png', 'file:///D:/a.png'],
  ['../../../a.png', 'D:\\a.png', 'file:///D:/a.png'],
  [
    '%E5%9B%BE%20%E7%89%87/a%20b!.png',
    'D:\\notes\\图 片\\a b!.png',
    'file:///D:/notes/%E5%9B%BE%20%E7%89%87/a%20b%21.png',
  ],
])('%s', (reference, resolved, fileUrl) => {
  const html = `<img src="${reference}">`;

  test('reader: the asset URL of the resolved path', () => {
    expect(firstSource(rewriteImageSources(html, DOC, 'reader'))).toBe(
      `asset://localhost/${encodeURIComponent(resolved)}`,
    );
  });

  test('export: the file URL of the resolved path', () => {
    expect(firstSource(rewriteImageSources(html, DOC, 'export'))).toBe(fileUrl);
  });
});

test('the reader rewrites Markdown images of a Windows document', () => {
  const [block] = renderDocumentBlocks('![a](img/a.png)', DOC);
  expect(block?.kind === 'html' && firstSource(block.html)).toBe(
    'asset://localhost/D%3A%5Cnotes%5Cimg%5Ca.png',
  );
});
