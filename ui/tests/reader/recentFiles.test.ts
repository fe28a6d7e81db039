import { describe, expect, it } from 'vitest';
import { parseRecentFiles, withRecentFile } from '@/reader/recentFiles';

const twelve = Array.from({ length: 12 }, (_, i) => `/d/${i}.md`);

describe('reading the recent files', () => {
  it.each([
    ['nothing stored', undefined, []],
    ['not a list', { a: 1 }, []],
    ['a list with other values', ['/a.md', 1, null, '/b.md'], ['/a.md', '/b.md']],
    ['more than ten', twelve, twelve.slice(0, 10)],
  ])('%s', (_case, stored, expected) => {
    expect(parseRecentFiles(stored)).toEqual(expected);
  });
});

describe('adding a recent file', () => {
  it.each([
    ['puts a new path first', ['/a.md', '/b.md'], '/c.md', ['/c.md', '/a.md', '/b.md']],
    ['moves a known path to the front', ['/a.md', '/b.md', '/c.md'], '/c.md', ['/c.md', '/a.md', '/b.md']],
    ['trims the path', ['/a.md'], '  /a.md \n', ['/a.md']],
    ['adds nothing for a blank path', ['/a.md'], '   ', ['/a.md']],
    ['compares exactly (case counts)', ['/A.md'], '/a.md', ['/a.md', '/A.md']],
    ['keeps ten, dropping the oldest', twelve.slice(0, 10), '/new.md', ['/new.md', ...twelve.slice(0, 9)]],
  ])('%s', (_case, list, path, expected) => {
    expect(withRecentFile(list, path)).toEqual(expected);
  });
});
