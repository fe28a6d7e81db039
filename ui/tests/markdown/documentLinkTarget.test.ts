import { describe, expect, test } from 'vitest';
import { documentLinkTarget } from '@/markdown/documentLinkTarget';
import { posixPaths, windowsPaths } from '@/paths/pagePaths';

const DOC = '/home/u/文档/guide/index.md';
const posix = posixPaths.resolveDocumentRelativePath;

describe('document links', () => {
  test.each([
    ['other.md', '/home/u/文档/guide/other.md', ''],
    ['./sub/Deep.MARKDOWN', '/home/u/文档/guide/sub/Deep.MARKDOWN', ''],
    ['../notes.txt', '/home/u/文档/notes.txt', ''],
    ['other.md#标题', '/home/u/文档/guide/other.md', '标题'],
    ['%E5%85%B6%E4%BB%96.md#%E6%A0%87%E9%A2%98', '/home/u/文档/guide/其他.md', '标题'],
    ['my%20file.md?raw=1#part-2', '/home/u/文档/guide/my file.md', 'part-2'],
    // As for images, a leading slash stays below the document's folder.
    ['/etc/readme.md', '/home/u/文档/guide/etc/readme.md', ''],
    ['  spaced.md  ', '/home/u/文档/guide/spaced.md', ''],
  ])('%j opens %j at %j', (href, path, fragment) => {
    expect(documentLinkTarget(href, DOC, posix)).toEqual({ kind: 'document', path, fragment });
  });

  test('a Windows document resolves with the Windows rules', () => {
    expect(
      documentLinkTarget('..\\b.md#x', 'C:\\docs\\a\\a.md', windowsPaths.resolveDocumentRelativePath),
    ).toEqual({
      kind: 'document',
      path: 'C:\\docs\\b.md',
      fragment: 'x',
    });
  });
});

describe('links that do not open a document', () => {
  test.each([
    ['', 'in-page'],
    ['#usage', 'in-page'],
    ['#%E6%A0%87%E9%A2%98', 'in-page'],
    ['https://example.org/a.md', 'external'],
    ['MAILTO:me@example.org', 'external'],
    ['file:///home/u/a.md', 'none'],
    ['javascript:alert(1)//.md', 'none'],
    ['lorvane://localhost/a.md', 'none'],
    ['C:/docs/a.md', 'none'],
    ['//host/share/a.md', 'none'],
    ['sub/', 'none'],
    ['picture.png', 'none'],
    ['setup.exe', 'none'],
    ['a.md.sh', 'none'],
    ['?x=1', 'none'],
    ['a%00.md', 'none'],
  ])('%j is %s', (href, kind) => {
    expect(documentLinkTarget(href, DOC, posix).kind).toBe(kind);
  });

  test('without a document path nothing resolves', () => {
    expect(documentLinkTarget('other.md', undefined, posix)).toEqual({ kind: 'none' });
    expect(documentLinkTarget('other.md', '  ', posix)).toEqual({ kind: 'none' });
  });
});
