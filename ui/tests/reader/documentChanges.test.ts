// The change prompt of the document in front: which events open it, what reload and close
// do, and how the watch follows the active tab.
import { recordingSink } from '../errors/recordingSink';
import { beforeEach, describe, expect, it } from 'vitest';
import type { DocumentChange, TextFileResult } from '@/ipc/records';
import { createDocumentChanges, type DocumentChanges } from '@/reader/documentChanges';
import type { DocumentTab } from '@/reader/tabs';
import { posixPathRules, windowsPathRules, type PathRules } from '@/paths/pathRules';

let tabs: DocumentTab[];
let activeId: string | null;
let disk: Map<string, string>;
let log: string[];
let watched: string[][];
let emit: ((change: DocumentChange) => void) | null;
let changes: DocumentChanges;

function make(rules: PathRules = posixPathRules, desktop = true): DocumentChanges {
  changes = createDocumentChanges({
    activeTab: () => tabs.find((t) => t.id === activeId) ?? null,
    tabs: () => tabs,
    readTextFile: async (path): Promise<TextFileResult> => {
      const content = disk.get(path);
      if (content === undefined) throw new Error(`不是有效文件: ${path}`);
      return { path, encoding: 'UTF-8', content };
    },
    replaceTabText: (id, file) => {
      tabs = tabs.map((t) => (t.id === id ? { ...t, ...file } : t));
    },
    closeTabById: (id) => {
      log.push(`close ${id}`);
      tabs = tabs.filter((t) => t.id !== id);
      activeId = tabs[0]?.id ?? null;
    },
    errors: recordingSink((message) => log.push(`error ${message}`)),
    syncWatch: async (paths) => {
      watched.push(paths);
      return null;
    },
    onChange: (handler) => {
      emit = handler;
      return () => {
        emit = null;
      };
    },
    isDesktop: () => desktop,
    paths: () => rules,
  });
  return changes;
}

beforeEach(() => {
  tabs = [
    { id: 'a', path: '/d/a.md', encoding: 'UTF-8', content: 'old a' },
    { id: 'b', path: '/d/b.md', encoding: 'UTF-8', content: 'old b' },
  ];
  activeId = 'a';
  disk = new Map([
    ['/d/a.md', 'new a'],
    ['/d/b.md', 'new b'],
  ]);
  log = [];
  watched = [];
  emit = null;
});

describe('which events open the prompt', () => {
  it.each([
    ['a change of the active document', posixPathRules, { path: '/d/a.md', kind: 'modified' }, true],
    ['its removal', posixPathRules, { path: '/d/a.md', kind: 'removed' }, true],
    ['another document', posixPathRules, { path: '/d/b.md', kind: 'modified' }, false],
    ['a kind it does not know', posixPathRules, { path: '/d/a.md', kind: 'renamed' }, false],
    ['a trailing slash', posixPathRules, { path: '/d/a.md/', kind: 'modified' }, true],
    ['another letter case on POSIX', posixPathRules, { path: '/D/A.md', kind: 'modified' }, false],
    ['another case and slash on Windows', windowsPathRules, { path: '/D/A.MD', kind: 'modified' }, true],
  ] as const)('%s', (_name, rules, change, opens) => {
    make(rules);
    const stop = changes.listenDocumentChanges();
    emit!(change as DocumentChange);
    expect(changes.changePrompt.open).toBe(opens);
    stop();
    expect(emit).toBeNull();
  });

  it('ignores everything with no active tab, and outside the desktop shell listens to nothing', () => {
    make();
    changes.listenDocumentChanges();
    activeId = null;
    emit!({ path: '/d/a.md', kind: 'modified' });
    expect(changes.changePrompt.open).toBe(false);
    emit = null;
    make(posixPathRules, false);
    changes.listenDocumentChanges();
    changes.syncDocumentWatch('/d/a.md');
    expect(emit).toBeNull();
    expect(watched).toEqual([]);
  });

  it('ends a burst showing the last kind and path', () => {
    make();
    changes.onChange({ path: '/d/a.md', kind: 'modified' });
    changes.onChange({ path: '/d/a.md/', kind: 'removed' });
    expect(changes.changePrompt).toEqual({ open: true, kind: 'removed', path: '/d/a.md/' });
  });
});

describe('answers', () => {
  it('reloads into the same tab, keeping its id and place', async () => {
    make();
    changes.onChange({ path: '/d/a.md', kind: 'modified' });
    await changes.reload();
    expect(changes.changePrompt.open).toBe(false);
    expect(tabs.map((t) => [t.id, t.content])).toEqual([
      ['a', 'new a'],
      ['b', 'old b'],
    ]);
  });

  it('keeps the old text and reports a reload of a file that is gone', async () => {
    make();
    changes.onChange({ path: '/d/a.md', kind: 'modified' });
    disk.delete('/d/a.md');
    await changes.reload();
    expect(tabs[0]!.content).toBe('old a');
    expect(log).toEqual(['error Error: 不是有效文件: /d/a.md']);
  });

  it('reloads nothing when the tab in front is no longer the one asked about', async () => {
    make();
    changes.onChange({ path: '/d/a.md', kind: 'modified' });
    activeId = 'b';
    await changes.reload();
    expect(tabs.map((t) => t.content)).toEqual(['old a', 'old b']);
  });

  it('closes the tab of the removed file; "later" keeps it', () => {
    make();
    changes.onChange({ path: '/d/a.md', kind: 'removed' });
    changes.dismiss();
    expect(changes.changePrompt.open).toBe(false);
    expect(tabs).toHaveLength(2);
    changes.onChange({ path: '/d/a.md', kind: 'removed' });
    changes.closeTab();
    expect(log).toEqual(['close a']);
  });
});

describe('the watch', () => {
  it('follows the active path and closes an open prompt on every switch', () => {
    make();
    changes.onChange({ path: '/d/a.md', kind: 'modified' });
    changes.syncDocumentWatch('/d/b.md');
    changes.syncDocumentWatch('');
    expect(changes.changePrompt.open).toBe(false);
    expect(watched).toEqual([['/d/b.md'], []]);
  });
});
