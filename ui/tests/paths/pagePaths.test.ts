import { describe, expect, test } from 'vitest';
import { pathFlavourFor, posixPaths, windowsPaths } from '@/paths/pagePaths';

describe('choice of flavour', () => {
  test.each([
    ['windows', 'windows'],
    ['linux', 'posix'],
    ['macos', 'posix'],
    ['browser', 'posix'],
  ] as const)('%s uses the %s rules', (platform, flavour) => {
    expect(pathFlavourFor(platform).name).toBe(flavour);
  });
});

describe('Windows flavour', () => {
  test.each([
    ['D:\\notes\\doc.md', 'D:\\notes'],
    ['D:/notes/sub/doc.md', 'D:\\notes\\sub'],
    ['doc.md', '.'],
    ['\\doc.md', '.'],
    ['C:\\doc.md', 'C:'],
  ])('folder of %s is %s', (path, folder) => {
    expect(windowsPaths.documentFolder(path)).toBe(folder);
  });

  test.each([
    ['D:\\notes\\doc.md', 'img/a.png', 'D:\\notes\\img\\a.png'],
    ['D:\\notes\\doc.md', '../a.png', 'D:\\a.png'],
    ['D:\\notes\\doc.md', '../../../a.png', 'D:\\a.png'],
    ['D:\\notes\\doc.md', './img\\.\\a.png', 'D:\\notes\\img\\a.png'],
    ['D:\\notes\\doc.md', '..', 'D:\\'],
    ['D:/notes/doc.md', 'img//a.png', 'D:\\notes\\img\\a.png'],
    // A drive or a leading slash in the reference is not taken as absolute.
    ['D:\\notes\\doc.md', 'C:\\x.png', 'D:\\notes\\C:\\x.png'],
    ['D:\\notes\\doc.md', '/x.png', 'D:\\notes\\x.png'],
    ['doc.md', 'img/a.png', '.\\img\\a.png'],
    ['doc.md', '../a.png', '.\\a.png'],
    ['notes\\doc.md', '../../a.png', 'notes\\a.png'],
    // Network and rooted folders keep their anchor instead of turning relative.
    ['\\\\server\\share\\docs\\doc.md', '../../x.png', '\\\\server\\share\\x.png'],
    ['\\\\?\\C:\\docs\\doc.md', 'img/x.png', '\\\\?\\C:\\docs\\img\\x.png'],
    ['\\docs\\doc.md', '../../x.png', '\\x.png'],
  ])('%s + %s -> %s', (document, reference, resolved) => {
    expect(windowsPaths.resolveDocumentRelativePath(document, reference)).toBe(resolved);
  });

  test.each([
    ['C:\\My Docs\\a!.png', 'file:///C:/My%20Docs/a%21.png'],
    ['D:/notes/图 片/#1?.png', 'file:///D:/notes/%E5%9B%BE%20%E7%89%87/%231%3F.png'],
    ['D:\\50%\\"a".png', 'file:///D:/50%25/%22a%22.png'],
    ['.\\img\\a.png', 'file:///./img/a.png'],
  ])('%s -> %s', (path, url) => {
    expect(windowsPaths.toFileUrl(path)).toBe(url);
  });
});

describe('POSIX flavour', () => {
  test.each([
    ['/home/u/docs/a.md', '/home/u/docs'],
    ['/a.md', '/'],
    ['a.md', '.'],
    ['docs/a.md', 'docs'],
    ['/home/u/back\\slash.md', '/home/u'],
  ])('folder of %s is %s', (path, folder) => {
    expect(posixPaths.documentFolder(path)).toBe(folder);
  });

  test.each([
    ['/home/u/docs/a.md', 'img/x.png', '/home/u/docs/img/x.png'],
    ['/home/a.md', '../../../../x.png', '/x.png'],
    ['/a.md', 'img/x.png', '/img/x.png'],
    ['/home/a.md', '..', '/'],
    // A backslash is an ordinary character of a file name.
    ['/home/u/a.md', 'img\\x.png', '/home/u/img\\x.png'],
    ['/home/u/a.md', '/etc/x.png', '/home/u/etc/x.png'],
    ['a.md', 'img/x.png', './img/x.png'],
    ['docs/a.md', '../../x.png', 'docs/x.png'],
  ])('%s + %s -> %s', (document, reference, resolved) => {
    expect(posixPaths.resolveDocumentRelativePath(document, reference)).toBe(resolved);
  });

  test.each([
    ['/home/u/My Docs/a!.png', 'file:///home/u/My%20Docs/a%21.png'],
    ['/', 'file:///'],
    ['/tmp/back\\slash #1.png', 'file:///tmp/back%5Cslash%20%231.png'],
    ['/tmp/\uD800lone.png', 'file:///tmp/%EF%BF%BDlone.png'],
  ])('%s -> %s', (path, url) => {
    expect(posixPaths.toFileUrl(path)).toBe(url);
  });
});

test.each([
  [windowsPaths, 'C:/Users/u/笔记/a.md', 'C:\\Users\\u\\笔记\\a.md'],
  [windowsPaths, 'D:\\notes\\b.md', 'D:\\notes\\b.md'],
  [posixPaths, '/home/u/a\\b.md', '/home/u/a\\b.md'],
])('a path as the user reads it %#: %s', (flavour, path, shown) => {
  expect(flavour.displayPath(path)).toBe(shown);
});
