import { describe, expect, it } from 'vitest';
import { fileNameOf, isDocumentFile, withoutDocumentExtension } from '@/paths/documentFiles';

describe('fileNameOf', () => {
  it.each([
    ['/home/u/notes/a.md', 'a.md'],
    ['C:\\Users\\u\\笔记.md', '笔记.md'],
    ['C:\\mixed/dir\\b.markdown', 'b.markdown'],
    ['plain.md', 'plain.md'],
    ['/home/u/dir/', '/home/u/dir/'],
    ['C:\\', 'C:\\'],
    ['', ''],
  ])('%s → %s', (path, label) => {
    expect(fileNameOf(path)).toBe(label);
  });
});

describe('document files', () => {
  it.each([
    ['/a/b.md', true, '/a/b'],
    ['C:\\x\\Notes.MARKDOWN', true, 'C:\\x\\Notes'],
    ['readme.txt', true, 'readme'],
    ['image.png', false, 'image.png'],
    ['archive.md.zip', false, 'archive.md.zip'],
    ['.md', true, ''],
  ])('%s: opened %s, bare %s', (path, opened, bare) => {
    expect(isDocumentFile(path)).toBe(opened);
    expect(withoutDocumentExtension(path)).toBe(bare);
  });
});
