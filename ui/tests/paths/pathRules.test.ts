import { describe, expect, it } from 'vitest';
import { posixPathRules as posix, windowsPathRules as win } from '@/paths/pathRules';

describe('Windows flavour', () => {
  it.each([
    ['C:/Notes/', 'c:\\notes'],
    ['D:\\A\\B\\\\', 'd:\\a\\b'],
    ['C:\\', 'c:'],
    ['\\\\server\\share\\Docs', '\\\\server\\share\\docs'],
    ['C:\\Ä\\Ω', 'c:\\Ä\\Ω'],
  ])('normalizePathKey(%s) = %s', (path, key) => {
    expect(win.normalizePathKey(path)).toBe(key);
  });

  it.each([
    ['C:\\Notes\\a', 'c:/notes', true],
    ['C:\\Notes', 'C:\\notes\\', true],
    ['C:\\Notes2', 'C:\\Notes', false],
    ['C:\\x', 'C:', true],
    ['C:\\x', 'C:\\', true],
    ['D:\\x', 'C:\\', false],
  ])('isSameOrUnder(%s, %s) = %s', (path, base, expected) => {
    expect(win.isSameOrUnder(path, base)).toBe(expected);
  });

  it.each([
    ['C:', true],
    ['c:\\', true],
    ['C:/', true],
    ['C:\\\\', false],
    ['C:\\x', false],
    ['CD:', false],
  ])('isDriveRoot(%s) = %s', (path, expected) => {
    expect(win.isDriveRoot(path)).toBe(expected);
  });

  it.each([
    ['C:\\Notes', 'c:/notes/a/b', ['C:\\Notes', 'C:\\Notes\\a', 'C:\\Notes\\a\\b']],
    ['C:\\Notes\\', 'C:\\Notes\\a', ['C:\\Notes\\', 'C:\\Notes\\a']],
    ['C:', 'C:\\a\\b', ['C:', 'C:\\a', 'C:\\a\\b']],
    ['C:/Notes', 'C:\\Notes', ['C:\\Notes']],
    ['C:\\Notes', 'C:\\Other\\a', []],
  ])('pathChain(%s, %s)', (root, target, chain) => {
    expect(win.pathChain(root, target)).toEqual(chain);
  });

  it.each([
    ['C:\\Notes\\Docs\\', 'Docs'],
    ['C:/a/b', 'b'],
    ['plain', 'plain'],
  ])('folderNameOf(%s) = %s', (path, name) => {
    expect(win.folderNameOf(path)).toBe(name);
  });
});

describe('POSIX flavour', () => {
  it.each([
    ['/home/u/Notes/', '/home/u/Notes'],
    ['/', '/'],
    ['///', '/'],
    ['/home/a\\b', '/home/a\\b'],
  ])('normalizePathKey(%s) = %s', (path, key) => {
    expect(posix.normalizePathKey(path)).toBe(key);
  });

  it.each([
    ['/home/u/Notes/a', '/home/u/Notes/', true],
    ['/home/u/notes', '/home/u/Notes', false],
    ['/home/u/Notes2', '/home/u/Notes', false],
    ['/anything', '/', true],
  ])('isSameOrUnder(%s, %s) = %s', (path, base, expected) => {
    expect(posix.isSameOrUnder(path, base)).toBe(expected);
  });

  it.each([
    ['/', true],
    ['//', true],
    ['/home', false],
  ])('isDriveRoot(%s) = %s', (path, expected) => {
    expect(posix.isDriveRoot(path)).toBe(expected);
  });

  it.each([
    ['/home/u', '/home/u/a/b/', ['/home/u', '/home/u/a', '/home/u/a/b']],
    ['/', '/etc/x', ['/', '/etc', '/etc/x']],
    ['/home/u/', '/home/u', ['/home/u/']],
    ['/home/u', '/home/uv/a', []],
  ])('pathChain(%s, %s)', (root, target, chain) => {
    expect(posix.pathChain(root, target)).toEqual(chain);
  });

  it('keeps the name of the root itself', () => {
    expect(posix.folderNameOf('/')).toBe('/');
    expect(posix.folderNameOf('/home/u/Notes/')).toBe('Notes');
  });
});
