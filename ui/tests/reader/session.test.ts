import { describe, expect, it } from 'vitest';
import { parseSession } from '@/reader/session';

const full = {
  version: 1,
  tabPaths: ['/d/a.md', '/d/b.md'],
  activeTabPath: '/d/b.md',
  workspaceRoots: [{ path: '/d', expandedPaths: ['/d/x'] }],
  fileTree: false,
  toc: true,
};

describe('reading a stored session', () => {
  it.each([
    ['nothing stored', undefined],
    ['not an object', 'hello'],
    ['an array', [full]],
    ['another version', { ...full, version: 2 }],
    ['a version written as text', { ...full, version: '1' }],
    ['tab paths that are not a list', { ...full, tabPaths: '/d/a.md' }],
    ['no tab paths', { version: 1 }],
  ])('ignores %s whole', (_case, stored) => {
    expect(parseSession(stored)).toBeNull();
  });

  it('keeps a complete record as it is', () => {
    expect(parseSession(full)).toEqual(full);
  });

  it('drops what does not fit and reads what is missing as its default', () => {
    const stored = {
      version: 1,
      tabPaths: ['/d/a.md', 3, null, '/d/b.md', { p: 1 }],
      activeTabPath: 42,
      workspaceRoots: [
        { path: '/r1', expandedPaths: ['/r1/a', 7, '/r1/b'] },
        { path: 5 },
        null,
        { expandedPaths: [] },
        { path: '/r2', expandedPaths: 'not a list' },
      ],
      fileTree: 'false',
      toc: 0,
    };
    expect(parseSession(stored)).toEqual({
      version: 1,
      tabPaths: ['/d/a.md', '/d/b.md'],
      activeTabPath: null,
      workspaceRoots: [
        { path: '/r1', expandedPaths: ['/r1/a', '/r1/b'] },
        { path: '/r2', expandedPaths: [] },
      ],
      fileTree: true,
      toc: true,
    });
  });

  it.each([
    ['a single older root', { workspaceRoot: '/old' }, [{ path: '/old', expandedPaths: [] }]],
    ['an empty older root', { workspaceRoot: '' }, []],
    ['an older root that is not text', { workspaceRoot: 9 }, []],
    ['both forms (the list wins)', { workspaceRoot: '/old', workspaceRoots: [] }, []],
  ])('carries %s over', (_case, roots, expected) => {
    expect(parseSession({ version: 1, tabPaths: [], ...roots })?.workspaceRoots).toEqual(expected);
  });
});
