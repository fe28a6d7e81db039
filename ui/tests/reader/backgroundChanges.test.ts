import { describe, expect, it } from 'vitest';
import type { DocumentChange, PathMetadata } from '@/ipc/records';
import { changeSince, createBackgroundChanges } from '@/reader/backgroundChanges';
import type { DocumentTab } from '@/reader/tabs';

const tab = (id: string): DocumentTab => ({ id, path: `/d/${id}.md`, encoding: 'UTF-8', content: '' });

describe('changeSince', () => {
  it.each([
    [{ size: 5, modifiedMs: 10 }, 'none', null],
    [{ size: 6, modifiedMs: 10 }, 'modified', 'modified'],
    [{ size: 5, modifiedMs: 11 }, 'modified', 'modified'],
    [null, 'removed', 'removed'],
  ] as const)('%o → %s', (now, _what, expected) => {
    expect(changeSince({ size: 5, modifiedMs: 10 }, now)).toBe(expected);
  });
});

describe('a tab coming back to the front', () => {
  function setup() {
    const tabs = [tab('a'), tab('b')];
    let active = 'a';
    const files = new Map<string, PathMetadata>([
      ['/d/a.md', { is_file: true, is_dir: false, size: 1, modified_ms: 100 }],
      ['/d/b.md', { is_file: true, is_dir: false, size: 2, modified_ms: 200 }],
    ]);
    const raised: DocumentChange[] = [];
    const changes = createBackgroundChanges({
      tabs: () => tabs,
      activeTab: () => tabs.find((t) => t.id === active) ?? null,
      pathMetadata: async (path) => {
        const found = files.get(path);
        if (!found) throw new Error(`路径不存在: ${path}`);
        return found;
      },
      raise: (change) => raised.push(change),
    });
    const switchTo = async (id: string) => {
      const before = active;
      active = id;
      await changes.onFrontChanged(id, before);
    };
    return { files, raised, switchTo };
  }

  it('prompts when its file changed while it was behind, and only then', async () => {
    const { files, raised, switchTo } = setup();
    await switchTo('b');
    await switchTo('a');
    expect(raised).toEqual([]);
    await switchTo('b');
    files.set('/d/a.md', { is_file: true, is_dir: false, size: 1, modified_ms: 150 });
    await switchTo('a');
    expect(raised).toEqual([{ kind: 'modified', path: '/d/a.md' }]);
  });

  it('raises the removal prompt for a file gone while its tab was behind', async () => {
    const { files, raised, switchTo } = setup();
    await switchTo('b');
    files.delete('/d/a.md');
    await switchTo('a');
    expect(raised).toEqual([{ kind: 'removed', path: '/d/a.md' }]);
  });
});
