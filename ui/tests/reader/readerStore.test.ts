// The root's operations against stand-in services: opening and focusing, closing, the
// session timer, restore, drops, copying and the external editor.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TextFileResult } from '@/ipc/records';
import { createErrorLine } from '@/errors/errorSink';
import { posixPathRules, windowsPathRules, type PathRules } from '@/paths/pathRules';
import { createReaderStore, type ReaderStore, type ReaderWorkspace } from '@/reader/readerStore';
import type { ReaderServices } from '@/reader/services';
import { STORAGE_KEYS } from '@/storage/persisted';

interface FakeDisk {
  files: Map<string, string>;
  dirs: Set<string>;
  reads: string[];
}

function fakeServices(disk: FakeDisk, overrides: Partial<ReaderServices> = {}): ReaderServices {
  let next = 0;
  return {
    readTextFile: async (path): Promise<TextFileResult> => {
      disk.reads.push(path);
      const content = disk.files.get(path);
      if (content === undefined) throw new Error(`读取失败: ${path}`);
      return { path, encoding: 'UTF-8', content };
    },
    pathMetadata: async (path) => {
      if (disk.dirs.has(path)) return { is_dir: true, is_file: false };
      if (disk.files.has(path)) return { is_dir: false, is_file: true };
      throw new Error(`路径不存在: ${path}`);
    },
    openPathExternal: async () => null,
    takeLaunchFile: async () => null,
    chooseMarkdownFile: async () => null,
    writeClipboard: async () => {},
    isFullscreen: async () => false,
    setFullscreen: async () => null,
    openUrl: async () => null,
    newTabId: () => `t${++next}`,
    ...overrides,
  };
}

let disk: FakeDisk;
let store: ReaderStore;
let rules: PathRules = posixPathRules;

function makeStore(
  overrides: Partial<ReaderServices> = {},
  desktop = true,
  workspace: Partial<ReaderWorkspace> = {},
): ReaderStore {
  store = createReaderStore({
    services: fakeServices(disk, overrides),
    isDesktop: () => desktop,
    paths: () => rules,
    errors: createErrorLine(),
    workspace: {
      restore: async () => {},
      rootsForPersist: () => [],
      openFolderPath: async () => {},
      ...workspace,
    },
    rebuildWindowMenu: async () => {},
  });
  return store;
}

const paths = () => store.tabs.value.map((t) => t.path);
const storedSession = () => JSON.parse(localStorage.getItem(STORAGE_KEYS.session) ?? 'null');
const storedRecent = () => JSON.parse(localStorage.getItem(STORAGE_KEYS.recentFiles) ?? 'null');

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  disk = {
    files: new Map([
      ['/d/a.md', '# A'],
      ['/d/b.md', '# B'],
      ['/d/c.md', '# C'],
      ['/d/blank.md', '  \n '],
      ['/d/notes.TXT', 'plain'],
      ['/d/paper.pdf', '%PDF'],
    ]),
    dirs: new Set(['/d', '/d/sub']),
    reads: [],
  };
});

afterEach(() => {
  rules = posixPathRules;
  store.dispose();
  vi.useRealTimers();
});

describe('opening documents', () => {
  it('opens a tab, makes it active, and puts the path first in the recent files', async () => {
    makeStore();
    await store.openDocument('/d/a.md');
    await store.openDocument('/d/b.md');
    expect(paths()).toEqual(['/d/a.md', '/d/b.md']);
    expect(store.activePath.value).toBe('/d/b.md');
    expect(store.displayPath.value).toBe('/d/b.md');
    expect(storedRecent()).toEqual(['/d/b.md', '/d/a.md']);
  });

  it('focuses an open path without reading it again; another spelling opens a second tab', async () => {
    disk.files.set('/d/A.md', '# A upper');
    makeStore();
    await store.openDocument('/d/a.md');
    await store.openDocument('/d/b.md');
    await store.openDocument('/d/a.md');
    expect(disk.reads).toEqual(['/d/a.md', '/d/b.md']);
    expect(store.activePath.value).toBe('/d/a.md');
    await store.openDocument('/d/A.md');
    expect(paths()).toEqual(['/d/a.md', '/d/b.md', '/d/A.md']);
  });

  it('two opens of one file at once give one tab, whichever read ends first', async () => {
    const pending: (() => void)[] = [];
    makeStore({
      readTextFile: (path) =>
        new Promise((resolve) =>
          pending.push(() => resolve({ path, encoding: 'UTF-8', content: disk.files.get(path)! })),
        ),
    });
    const first = store.openDocument('/d/a.md');
    const second = store.openDocument('/d/a.md');
    await vi.waitFor(() => expect(pending).toHaveLength(2));
    pending[1]!();
    pending[0]!();
    await Promise.all([first, second]);
    expect(paths()).toEqual(['/d/a.md']);
    expect(store.activePath.value).toBe('/d/a.md');
    expect(storedRecent()).toEqual(['/d/a.md']);
  });

  it('compares paths by the platform rules: on Windows, one file written two ways is one tab', async () => {
    rules = windowsPathRules;
    disk.files.set('C:\\d\\a.md', '# A');
    disk.files.set('c:/D/A.md', '# A');
    makeStore();
    await store.openDocument('C:\\d\\a.md');
    await store.openDocument('c:/D/A.md');
    expect(paths()).toEqual(['C:\\d\\a.md']);
    expect(disk.reads).toEqual(['C:\\d\\a.md']);
  });

  it('shows a read failure, keeps the tabs, and clears the line at the next open', async () => {
    makeStore();
    await store.openDocument('/d/a.md');
    await store.openDocument('/d/gone.md');
    expect(store.error.value).toBe('Error: 读取失败: /d/gone.md');
    expect(paths()).toEqual(['/d/a.md']);
    await store.openDocument('/d/a.md');
    expect(store.error.value).toBe('');
  });

  it('shows a host message unchanged', async () => {
    const message = '不是有效文件: /d';
    makeStore({ readTextFile: () => Promise.reject(message) });
    await store.openDocument('/d');
    expect(store.error.value).toBe(message);
  });

  it('keeps the tab of a blank file but has no content to show', async () => {
    makeStore();
    await store.openDocument('/d/blank.md');
    expect(store.activePath.value).toBe('/d/blank.md');
    expect(store.hasContent.value).toBe(false);
  });
});

describe('closing tabs', () => {
  it('closing the active tab activates its right neighbour, then the left one', async () => {
    makeStore();
    for (const p of ['/d/a.md', '/d/b.md', '/d/c.md']) await store.openDocument(p);
    store.selectTab(store.tabs.value[1]!.id);
    store.closeActiveTab();
    expect(store.activePath.value).toBe('/d/c.md');
    store.closeActiveTab();
    expect(store.activePath.value).toBe('/d/a.md');
    store.closeActiveTab();
    expect(store.activeTab.value).toBeNull();
    expect(store.activePath.value).toBe('');
  });

  it('the context-menu closes keep the clicked tab active', async () => {
    makeStore();
    for (const p of ['/d/a.md', '/d/b.md', '/d/c.md']) await store.openDocument(p);
    const [a, b] = store.tabs.value;
    store.closeAfter(b!.id);
    expect(paths()).toEqual(['/d/a.md', '/d/b.md']);
    expect(store.activePath.value).toBe('/d/b.md');
    store.closeBefore(a!.id);
    expect(paths()).toEqual(['/d/a.md', '/d/b.md']);
    store.closeOthers(a!.id);
    expect(paths()).toEqual(['/d/a.md']);
    expect(store.activePath.value).toBe('/d/a.md');
  });
});

describe('the session', () => {
  it('coalesces a burst of changes into one write 400 ms after the last', async () => {
    makeStore();
    const writes = vi.spyOn(Storage.prototype, 'setItem');
    await store.openDocument('/d/a.md');
    await store.openDocument('/d/b.md');
    vi.advanceTimersByTime(399);
    store.selectTab(store.tabs.value[0]!.id);
    vi.advanceTimersByTime(399);
    expect(writes.mock.calls.filter(([key]) => key === STORAGE_KEYS.session)).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(writes.mock.calls.filter(([key]) => key === STORAGE_KEYS.session)).toHaveLength(1);
    writes.mockRestore();
    expect(storedSession()).toEqual({
      version: 1,
      tabPaths: ['/d/a.md', '/d/b.md'],
      activeTabPath: '/d/a.md',
      workspaceRoots: [],
      fileTree: true,
      toc: true,
    });
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.panelPrefs)!)).toEqual({
      fileTree: true,
      toc: true,
      fileTreeWidth: 220,
      tocWidth: 220,
    });
  });

  it('restores tabs in order, drops a vanished file silently, and heads the recent list with them', async () => {
    localStorage.setItem(STORAGE_KEYS.recentFiles, JSON.stringify(['/d/old.md', '/d/a.md']));
    localStorage.setItem(
      STORAGE_KEYS.session,
      JSON.stringify({
        version: 1,
        tabPaths: ['/d/a.md', '/d/gone.md', '/d/b.md'],
        activeTabPath: '/d/gone.md',
        fileTree: false,
        toc: true,
      }),
    );
    localStorage.setItem(
      STORAGE_KEYS.panelPrefs,
      JSON.stringify({ fileTree: true, toc: false, fileTreeWidth: 300, tocWidth: 180 }),
    );
    makeStore();
    expect(store.panels).toEqual({ fileTree: false, toc: true, fileTreeWidth: 300, tocWidth: 180 });
    await store.restoreSession();
    expect(paths()).toEqual(['/d/a.md', '/d/b.md']);
    expect(store.activePath.value).toBe('/d/a.md');
    expect(store.error.value).toBe('');
    expect(storedRecent()).toEqual(['/d/b.md', '/d/a.md', '/d/old.md']);
    vi.advanceTimersByTime(400);
    expect(storedSession().tabPaths).toEqual(['/d/a.md', '/d/b.md']);
  });

  it('keeps the tab opened last active when no active path was stored', async () => {
    localStorage.setItem(
      STORAGE_KEYS.session,
      JSON.stringify({ version: 1, tabPaths: ['/d/a.md', '/d/b.md'], activeTabPath: null }),
    );
    makeStore();
    await store.restoreSession();
    expect(store.activePath.value).toBe('/d/b.md');
  });

  it('ignores a foreign session whole, taking the panel flags from the panel preferences', async () => {
    localStorage.setItem(
      STORAGE_KEYS.session,
      JSON.stringify({ version: 2, tabPaths: ['/d/a.md'], fileTree: false }),
    );
    localStorage.setItem(STORAGE_KEYS.panelPrefs, JSON.stringify({ fileTree: true, toc: false }));
    makeStore();
    await store.restoreSession();
    expect(paths()).toEqual([]);
    expect(store.panels.fileTree).toBe(true);
    expect(store.panels.toc).toBe(false);
    expect(disk.reads).toEqual([]);
  });

  it('focuses a launch file that the restore already opened', async () => {
    localStorage.setItem(
      STORAGE_KEYS.session,
      JSON.stringify({ version: 1, tabPaths: ['/d/a.md', '/d/b.md'], activeTabPath: '/d/b.md' }),
    );
    makeStore({ takeLaunchFile: async () => '/d/a.md' });
    await store.restoreSession();
    await store.openLaunchFile();
    expect(paths()).toEqual(['/d/a.md', '/d/b.md']);
    expect(store.activePath.value).toBe('/d/a.md');
    expect(disk.reads).toEqual(['/d/a.md', '/d/b.md']);
  });

  it('a resize end writes only the panel preferences', () => {
    makeStore();
    store.endPanelResize('toc', 139.6);
    expect(store.panels.tocWidth).toBe(140);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.panelPrefs)!).tocWidth).toBe(140);
    expect(localStorage.getItem(STORAGE_KEYS.session)).toBeNull();
  });
});

describe('dropping paths', () => {
  it('adds folders first, then opens the documents, then refuses other files', async () => {
    const order: string[] = [];
    makeStore(
      {
        readTextFile: async (path) => {
          order.push(`open ${path}`);
          return { path, encoding: 'UTF-8', content: disk.files.get(path)! };
        },
      },
      true,
      { openFolderPath: async (path) => void order.push(`folder ${path}`) },
    );
    await store.handleDrop([' /d/a.md ', '', '/d/vanished.md', '/d/sub', '/d/notes.TXT', '/d/paper.pdf']);
    expect(order).toEqual(['folder /d/sub', 'open /d/a.md', 'open /d/notes.TXT']);
    expect(store.activePath.value).toBe('/d/notes.TXT');
    expect(store.error.value).toBe('不支持拖入该类型文件：paper.pdf（仅 .md / .markdown / .txt）');
  });

  it('the refusal stays until the next open attempt', async () => {
    makeStore();
    await store.handleDrop(['/d/paper.pdf']);
    store.closeActiveTab();
    store.endPanelResize('toc', 300);
    expect(store.error.value).toContain('paper.pdf');
    await store.openDocument('/d/a.md');
    expect(store.error.value).toBe('');
  });
});

describe('copying the path and the external editor', () => {
  it('shows the copied mark for 1500 ms', async () => {
    const copied: string[] = [];
    makeStore({ writeClipboard: async (text) => void copied.push(text) });
    await store.openDocument('/d/a.md');
    await store.copyActivePath();
    expect(copied).toEqual(['/d/a.md']);
    expect(store.copySuccess.value).toBe(true);
    vi.advanceTimersByTime(1499);
    expect(store.copySuccess.value).toBe(true);
    vi.advanceTimersByTime(1);
    expect(store.copySuccess.value).toBe(false);
  });

  it('reports a clipboard failure and copies nothing without a document', async () => {
    const writeClipboard = vi.fn(() => Promise.reject(new Error('denied')));
    makeStore({ writeClipboard });
    await store.copyActivePath();
    expect(writeClipboard).not.toHaveBeenCalled();
    await store.copyPath('/d/a.md');
    expect(store.error.value).toBe('复制路径失败: Error: denied');
    expect(store.copySuccess.value).toBe(false);
  });

  it.each([
    ['without a document', false, true, undefined, '请先打开 Markdown 文件。'],
    ['in a plain browser', true, false, undefined, '仅桌面版支持用外部编辑器打开。'],
    ['when the host fails', true, true, '打开失败: no handler', '打开外部编辑器失败：打开失败: no handler'],
    ['when it works', true, true, undefined, ''],
  ])('the external editor %s', async (_case, withDocument, desktop, failure, expected) => {
    makeStore(
      { openPathExternal: () => (failure ? Promise.reject(failure) : Promise.resolve(null)) },
      desktop,
    );
    if (withDocument) await store.openDocument('/d/a.md');
    await store.openInExternalEditor();
    expect(store.error.value).toBe(expected);
  });
});

describe('window and web site', () => {
  it('toggles fullscreen from the state the window reports', async () => {
    const set: boolean[] = [];
    let full = false;
    makeStore({
      isFullscreen: async () => full,
      setFullscreen: async (value) => void set.push((full = value)),
    });
    await store.toggleFullscreen();
    await store.toggleFullscreen();
    expect(set).toEqual([true, false]);
  });
});
