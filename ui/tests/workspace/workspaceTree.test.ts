import { describe, expect, it } from 'vitest';
import type { WorkspaceNode } from '@/ipc/records';
import { findNode, insertDirNode, probePassLimit } from '@/workspace/workspaceTree';
import { posixPathRules as posix, windowsPathRules as win } from '@/paths/pathRules';

const file = (path: string): WorkspaceNode => ({ kind: 'file', name: path.split(/[\\/]/).pop()!, path });
const dir = (
  path: string,
  children?: WorkspaceNode[],
  childrenLoaded = children !== undefined,
): WorkspaceNode => ({
  kind: 'dir',
  name: path.split(/[\\/]/).pop()!,
  path,
  children,
  childrenLoaded,
});

describe('findNode', () => {
  const tree = dir('C:\\Notes', [
    dir('C:\\Notes\\A', [file('C:\\Notes\\A\\x.md')]),
    dir('C:\\Notes\\Closed', [file('C:\\Notes\\Closed\\hidden.md')], false),
    file('C:\\Notes\\b.md'),
  ]);

  it.each([
    ['c:/notes/a/X.MD', 'C:\\Notes\\A\\x.md'],
    ['C:\\Notes\\', 'C:\\Notes'],
    ['C:\\Notes\\Closed\\hidden.md', null],
    ['C:\\Notes\\Closed', 'C:\\Notes\\Closed'],
    ['C:\\Notes\\b.md\\deeper', null],
  ])('%s', (path, found) => {
    expect(findNode(tree, path, win)?.path ?? null).toBe(found);
  });

  it('compares with the case of POSIX names', () => {
    const home = dir('/home/u', [dir('/home/u/Docs', [])]);
    expect(findNode(home, '/home/u/docs', posix)).toBeNull();
    expect(findNode(home, '/home/u/Docs/', posix)?.path).toBe('/home/u/Docs');
  });
});

describe('insertDirNode', () => {
  it('places a new folder among the folders by lower-cased name, before the files, once', () => {
    const parent = dir('/r', [dir('/r/alpha', []), dir('/r/Gamma', []), file('/r/a.md')]);
    insertDirNode(parent, '/r/beta', posix);
    insertDirNode(parent, '/r/Zeta', posix);
    insertDirNode(parent, '/r/beta/', posix);
    insertDirNode(parent, '/r/0first', posix);
    expect(parent.children!.map((c) => c.name)).toEqual(['0first', 'alpha', 'beta', 'Gamma', 'Zeta', 'a.md']);
    expect(parent.children![2]).toEqual({
      kind: 'dir',
      name: 'beta',
      path: '/r/beta',
      childrenLoaded: false,
      expandable: true,
    });
  });

  it('gives a parent without children its first', () => {
    const parent: WorkspaceNode = { kind: 'dir', name: 'r', path: 'C:\\r' };
    insertDirNode(parent, 'C:\\r\\Sub\\', win);
    expect(parent.children!.map((c) => c.name)).toEqual(['Sub']);
  });
});

it.each([
  [0, 50],
  [40, 50],
  [120, 50],
  [121, 51],
  [400, 120],
])('a probe of %i pending folders gets %i passes', (count, limit) => {
  expect(probePassLimit(count)).toBe(limit);
});
