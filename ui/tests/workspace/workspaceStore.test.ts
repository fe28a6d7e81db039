// The workspace controller against a stand-in host that serves a small folder tree: adding
// roots, the warnings, loading and probing levels, the probe queue, restore, rescans, the
// change timer and the root actions.
import { recordingSink } from '../errors/recordingSink';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DirListing, SubdirProbeResult, WorkspaceNode } from '@/ipc/records';
import { posixPathRules } from '@/paths/pathRules';
import {
  createWorkspaceStore,
  WORKSPACE_RESCAN_DELAY_MS,
  type WorkspaceOptions,
  type WorkspaceServices,
  type WorkspaceStore,
} from '@/workspace/workspaceStore';

/** A folder of the stand-in disk: its Markdown files, its sub-folders, and whether the host
 * would name each sub-folder at once or leave it pending for a probe. */
interface FakeFolder {
  files: string[];
  dirs: string[];
  pending?: string[];
}

interface FakeHost {
  folders: Map<string, FakeFolder>;
  /** What a probe answers for a path; absent paths answer from the folders table. */
  probeAnswer: (path: string, pass: number) => boolean | null | 'omit';
  calls: string[];
  watched: string[][];
  changeHandler: (() => void) | null;
  probesInFlight: number;
  maxProbesInFlight: number;
  failScan: Set<string>;
  failList: Set<string>;
}

const nameOf = (path: string) => path.slice(path.lastIndexOf('/') + 1);

function listing(host: FakeHost, path: string): DirListing {
  const folder = host.folders.get(path.replace(/\/+$/, '') || '/');
  if (!folder) throw new Error(`读取目录失败: ${path}`);
  const base = path.replace(/\/+$/, '');
  const pending = new Set(folder.pending ?? []);
  const dirs: WorkspaceNode[] = folder.dirs
    .filter((d) => !pending.has(d))
    .map((d) => ({ kind: 'dir', name: d, path: `${base}/${d}`, expandable: true }));
  const files: WorkspaceNode[] = folder.files.map((f) => ({ kind: 'file', name: f, path: `${base}/${f}` }));
  const result: DirListing = { children: [...dirs, ...files], truncated: false };
  if (pending.size > 0) result.pendingDirPaths = [...pending].map((d) => `${base}/${d}`);
  return result;
}

function fakeServices(host: FakeHost): WorkspaceServices {
  const passes = new Map<string, number>();
  return {
    scanRoot: async (root) => {
      host.calls.push(`scan ${root}`);
      if (host.failScan.has(root)) throw new Error(`扫描失败: ${root}`);
      const level = listing(host, root);
      const node: WorkspaceNode = {
        kind: 'dir',
        name: nameOf(root.replace(/\/+$/, '')) || root,
        path: root,
        children: level.children,
        childrenLoaded: true,
        expandable: true,
        truncated: level.truncated,
      };
      if (level.pendingDirPaths) node.pendingDirPaths = level.pendingDirPaths;
      return node;
    },
    listDir: async (path) => {
      host.calls.push(`list ${path}`);
      if (host.failList.has(path)) throw new Error(`读取目录失败: ${path}`);
      return listing(host, path);
    },
    probeSubdirs: async (parent, subdirs) => {
      host.calls.push(`probe ${parent} ${subdirs.length}`);
      host.probesInFlight++;
      host.maxProbesInFlight = Math.max(host.maxProbesInFlight, host.probesInFlight);
      await new Promise((resolve) => setTimeout(resolve, 1));
      host.probesInFlight--;
      const answers: SubdirProbeResult[] = [];
      for (const path of subdirs) {
        const pass = (passes.get(path) ?? 0) + 1;
        passes.set(path, pass);
        const answer = host.probeAnswer(path, pass);
        if (answer !== 'omit') answers.push({ path, hasMarkdown: answer });
      }
      return answers;
    },
    findFirstMarkdown: async (root) => {
      host.calls.push(`first ${root}`);
      const folder = host.folders.get(root);
      return folder && folder.files[0] ? `${root}/${folder.files[0]}` : null;
    },
    syncWatch: async (roots) => {
      host.watched.push([...roots]);
      return null;
    },
    pickFolder: async () => null,
    onChanged: (handler) => {
      host.changeHandler = handler;
      return () => {
        host.changeHandler = null;
      };
    },
  };
}

let host: FakeHost;
let events: string[];
let tabs: number;
let store: WorkspaceStore;

function makeStore(desktop = true): WorkspaceStore {
  const options: WorkspaceOptions = {
    tabsLength: () => tabs,
    openFirstFile: (path) => {
      events.push(`open ${path}`);
    },
    scheduleSessionSave: () => events.push('save'),
    setShowFileTree: (shown) => events.push(`panel ${shown}`),
    errors: recordingSink((message) => events.push(`error ${message}`)),
  };
  store = createWorkspaceStore(
    fakeServices(host),
    options,
    () => posixPathRules,
    () => desktop,
  );
  return store;
}

const childNames = (node: WorkspaceNode | null | undefined) => (node?.children ?? []).map((c) => c.name);
const rootNode = (index = 0) => store.workspaceRoots.value[index]!.tree!;

beforeEach(() => {
  host = {
    folders: new Map([
      ['/w', { files: ['a.md', 'b.md'], dirs: ['docs', 'empty'], pending: ['empty'] }],
      ['/w/docs', { files: ['guide.md'], dirs: ['deep'], pending: ['deep'] }],
      ['/w/docs/deep', { files: ['x.md'], dirs: [] }],
      ['/w/empty', { files: [], dirs: [] }],
      ['/v', { files: ['v.md'], dirs: [] }],
      ['/u', { files: [], dirs: [] }],
    ]),
    probeAnswer: (path) => path.endsWith('deep'),
    calls: [],
    watched: [],
    changeHandler: null,
    probesInFlight: 0,
    maxProbesInFlight: 0,
    failScan: new Set(),
    failList: new Set(),
  };
  events = [];
  tabs = 0;
});

afterEach(() => {
  vi.useRealTimers();
});

describe('adding a root', () => {
  it('opens the first root, shows the panel, opens its first file, watches it and saves', async () => {
    makeStore();
    await store.openFolderPath('/w');
    const root = store.workspaceRoots.value[0]!;
    expect(root.path).toBe('/w');
    expect(root.expandedPaths).toEqual(['/w']);
    expect(childNames(root.tree)).toEqual(['docs', 'a.md', 'b.md']);
    expect(root.tree!.pendingDirPaths).toBeUndefined();
    expect(events).toEqual(['panel true', 'open /w/a.md', 'save']);
    expect(host.watched).toEqual([['/w']]);
    await store.probesSettled();
    // "empty" held no Markdown and stays out.
    expect(childNames(rootNode())).toEqual(['docs', 'a.md', 'b.md']);
  });

  it('opens no file for a later root, or while a tab is open', async () => {
    makeStore();
    tabs = 1;
    await store.openFolderPath('/w');
    tabs = 0;
    await store.openFolderPath('/v');
    expect(host.calls.filter((c) => c.startsWith('first'))).toEqual([]);
    expect(host.watched.at(-1)).toEqual(['/w', '/v']);
  });

  it('only reopens a root added again under another spelling', async () => {
    makeStore();
    await store.openFolderPath('/w');
    await store.toggleWorkspaceDir('/w', '/w');
    expect(store.workspaceRoots.value[0]!.expandedPaths).toEqual([]);
    events = [];
    host.calls = [];
    await store.openFolderPath('/w/');
    expect(store.workspaceRoots.value).toHaveLength(1);
    expect(store.workspaceRoots.value[0]!.expandedPaths).toEqual(['/w']);
    expect(host.calls).toEqual([]);
    expect(host.watched).toHaveLength(1);
    expect(events).toEqual(['save']);
  });

  it.each([
    [
      'the disk root warns and is still added',
      '/',
      {},
      '不建议将磁盘根目录作为工作区，文件极多时会变慢。仍可按需展开子文件夹。',
    ],
    [
      'a truncated first level warns',
      '/u',
      { truncated: true },
      '该目录下一层条目过多，仅显示前 2000 项；请缩小工作区范围。',
    ],
  ])('%s', async (_name, path, extra, message) => {
    host.folders.set('/', { files: [], dirs: [] });
    makeStore();
    const services = fakeServices(host);
    const scan = services.scanRoot;
    store = createWorkspaceStore(
      { ...services, scanRoot: async (root) => ({ ...(await scan(root)), ...extra }) },
      {
        tabsLength: () => 1,
        openFirstFile: () => {},
        scheduleSessionSave: () => {},
        setShowFileTree: () => {},
        errors: recordingSink((m) => events.push(`error ${m}`)),
      },
      () => posixPathRules,
      () => true,
    );
    await store.openFolderPath(path);
    expect(events).toEqual([`error ${message}`]);
    expect(store.workspaceRoots.value.map((r) => r.path)).toEqual([path]);
  });

  it('adds nothing when the scan fails and says why', async () => {
    host.failScan.add('/gone');
    makeStore();
    await store.openFolderPath('/gone');
    expect(store.workspaceRoots.value).toEqual([]);
    expect(events).toEqual(['error Error: 扫描失败: /gone']);
    expect(host.watched).toEqual([]);
  });

  it('asks no watch outside the desktop shell', async () => {
    makeStore(false);
    await store.openFolderPath('/w');
    expect(host.watched).toEqual([]);
  });
});

describe('probing pending folders', () => {
  function folderWithPending(count: number): void {
    const dirs = Array.from({ length: count }, (_, i) => `d${String(i).padStart(2, '0')}`);
    host.folders.set('/p', { files: [], dirs, pending: dirs });
  }

  it('shows confirmed folders in order, asks again for undecided and omitted ones, drops the rest', async () => {
    folderWithPending(6);
    // d00 yes, d01 no, d02 undecided once then yes, d03 left out once then yes, d04 no, d05 yes
    host.probeAnswer = (path, pass) => {
      const name = nameOf(path);
      if (name === 'd02') return pass === 1 ? null : true;
      if (name === 'd03') return pass === 1 ? 'omit' : true;
      return name === 'd00' || name === 'd05';
    };
    makeStore();
    await store.openFolderPath('/p');
    await store.probesSettled();
    expect(childNames(rootNode())).toEqual(['d00', 'd02', 'd03', 'd05']);
    expect(host.calls.filter((c) => c.startsWith('probe'))).toEqual(['probe /p 6', 'probe /p 2']);
  });

  it('gives up on folders still undecided after the pass limit', async () => {
    folderWithPending(3);
    host.probeAnswer = () => null;
    makeStore();
    await store.openFolderPath('/p');
    await store.probesSettled();
    expect(host.calls.filter((c) => c.startsWith('probe'))).toHaveLength(50);
    expect(childNames(rootNode())).toEqual([]);
    expect(store.probingDirPaths.value).toEqual([]);
  });

  it('runs one probe at a time across roots, in the order they were queued', async () => {
    folderWithPending(2);
    host.folders.set('/q', { files: [], dirs: ['e'], pending: ['e'] });
    host.probeAnswer = () => true;
    makeStore();
    await store.openFolderPath('/p');
    await store.openFolderPath('/q');
    expect(store.probingDirPaths.value.length).toBeLessThanOrEqual(1);
    await store.probesSettled();
    expect(host.maxProbesInFlight).toBe(1);
    expect(host.calls.filter((c) => c.startsWith('probe'))).toEqual(['probe /p 2', 'probe /q 1']);
    expect(childNames(store.workspaceRoots.value[1]!.tree)).toEqual(['e']);
  });

  it('ends a failing probe job quietly and runs the next', async () => {
    folderWithPending(1);
    host.folders.set('/q', { files: [], dirs: ['e'], pending: ['e'] });
    host.probeAnswer = (path) => {
      if (path.startsWith('/p/')) throw new Error('probe failed');
      return true;
    };
    makeStore();
    await store.openFolderPath('/p');
    await store.openFolderPath('/q');
    await store.probesSettled();
    expect(events.filter((e) => e.startsWith('error'))).toEqual([]);
    expect(childNames(store.workspaceRoots.value[1]!.tree)).toEqual(['e']);
  });
});

describe('opening and closing folders', () => {
  it('loads a level once, probes its pending folders, and keeps it loaded when closed', async () => {
    tabs = 1;
    makeStore();
    await store.openFolderPath('/w');
    await store.toggleWorkspaceDir('/w', '/w/docs');
    await store.probesSettled();
    const docs = rootNode().children![0]!;
    expect(docs.childrenLoaded).toBe(true);
    expect(childNames(docs)).toEqual(['deep', 'guide.md']);
    expect(store.workspaceRoots.value[0]!.expandedPaths).toEqual(['/w', '/w/docs']);
    await store.toggleWorkspaceDir('/w', '/w/docs');
    expect(store.workspaceRoots.value[0]!.expandedPaths).toEqual(['/w']);
    await store.toggleWorkspaceDir('/w', '/w/docs');
    expect(host.calls.filter((c) => c === 'list /w/docs')).toHaveLength(1);
    expect(store.loadingDirPaths.value).toEqual([]);
  });

  it('keeps a folder closed and says why when its level cannot be listed', async () => {
    tabs = 1;
    makeStore();
    await store.openFolderPath('/w');
    host.failList.add('/w/docs');
    events = [];
    await store.toggleWorkspaceDir('/w', '/w/docs');
    expect(events).toEqual(['error Error: 读取目录失败: /w/docs']);
    expect(store.workspaceRoots.value[0]!.expandedPaths).toEqual(['/w']);
    expect(store.loadingDirPaths.value).toEqual([]);
  });

  it('collapses every folder of every root, and then has nothing left to collapse', async () => {
    tabs = 1;
    makeStore();
    await store.openFolderPath('/w');
    await store.openFolderPath('/v');
    await store.toggleWorkspaceDir('/w', '/w/docs');
    events = [];
    store.collapseAllWorkspaceDirs();
    expect(store.workspaceRoots.value.map((r) => r.expandedPaths)).toEqual([[], []]);
    expect(store.workspaceHasExpanded.value).toBe(false);
    store.collapseAllWorkspaceDirs();
    expect(events).toEqual(['save']);
  });
});

describe('root actions', () => {
  const order = () => store.workspaceRoots.value.map((r) => r.path);

  it.each([
    ['up', 'moveRootUp', '/v', ['/v', '/w', '/u'], true],
    ['down', 'moveRootDown', '/v', ['/w', '/u', '/v'], true],
    ['to the top', 'pinRootTop', '/u', ['/u', '/w', '/v'], true],
    ['the first up', 'moveRootUp', '/w', ['/w', '/v', '/u'], false],
    ['the last down', 'moveRootDown', '/u', ['/w', '/v', '/u'], false],
    ['the first to the top', 'pinRootTop', '/w/', ['/w', '/v', '/u'], false],
    ['an unknown root', 'moveRootUp', '/nope', ['/w', '/v', '/u'], false],
  ] as const)('moves %s', async (_name, action, path, expected, saves) => {
    tabs = 1;
    makeStore();
    for (const root of ['/w', '/v', '/u']) await store.openFolderPath(root);
    events = [];
    store[action](path);
    expect(order()).toEqual(expected);
    expect(events).toEqual(saves ? ['save'] : []);
  });

  it('removes a root at once and watches the rest', async () => {
    tabs = 1;
    makeStore();
    await store.openFolderPath('/w');
    await store.openFolderPath('/v');
    store.removeRoot('/W'.toLowerCase());
    await Promise.resolve();
    expect(order()).toEqual(['/v']);
    expect(host.watched.at(-1)).toEqual(['/v']);
  });
});

describe('restoring from the session', () => {
  it('drops roots that are gone, opens every root, keeps only expansions under it, shallow first', async () => {
    host.failScan.add('/gone');
    // Re-expansion walks only listed folders; one still pending for a probe is not there yet.
    host.folders.get('/w/docs')!.pending = [];
    makeStore();
    await store.restoreWorkspaceFromSession([
      { path: '/gone', expandedPaths: ['/gone'] },
      { path: '/w', expandedPaths: ['/w/docs/deep', '/elsewhere', '/w/docs'] },
    ]);
    await store.probesSettled();
    const root = store.workspaceRoots.value[0]!;
    expect(store.workspaceRoots.value).toHaveLength(1);
    expect(root.expandedPaths).toEqual(['/w', '/w/docs/deep', '/w/docs']);
    expect(host.calls.filter((c) => c.startsWith('list'))).toEqual(['list /w/docs', 'list /w/docs/deep']);
    expect(childNames(rootNode().children![0]!.children![0])).toEqual(['x.md']);
    expect(host.watched).toEqual([['/w']]);
    expect(events).toEqual([]);
  });
});

describe('rescanning', () => {
  it('lists the trees anew, reopens their folders, and keeps a failed root closed without a tree', async () => {
    tabs = 1;
    makeStore();
    await store.openFolderPath('/w');
    await store.openFolderPath('/v');
    await store.toggleWorkspaceDir('/w', '/w/docs');
    host.folders.get('/w/docs')!.files.push('new.md');
    host.failScan.add('/v');
    events = [];
    await store.refreshWorkspaceTree();
    await store.probesSettled();
    expect(childNames(rootNode().children![0])).toEqual(['deep', 'guide.md', 'new.md']);
    expect(store.workspaceRoots.value[1]).toMatchObject({ path: '/v', tree: null, expandedPaths: [] });
    expect(events).toEqual(['save', 'error Error: 扫描失败: /v']);
    expect(host.watched.at(-1)).toEqual(['/w', '/v']);
    expect(store.workspaceRescanBusy.value).toBe(false);
  });

  it('stays quiet about failures when silent, and rescans once more for all asked for while one runs', async () => {
    tabs = 1;
    makeStore();
    await store.openFolderPath('/v');
    host.failScan.add('/v');
    events = [];
    host.calls = [];
    const first = store.refreshWorkspaceTree({ silent: true });
    await store.refreshWorkspaceTree({ silent: true });
    await first;
    expect(host.calls.filter((c) => c.startsWith('scan'))).toEqual(['scan /v', 'scan /v']);
    expect(events).toEqual(['save', 'save']);

    // One of the waiting requests speaks of failures: the one more rescan does.
    events = [];
    host.calls = [];
    const again = store.refreshWorkspaceTree({ silent: true });
    await store.refreshWorkspaceTree({ silent: true });
    await store.refreshWorkspaceTree();
    await again;
    expect(host.calls.filter((c) => c.startsWith('scan'))).toEqual(['scan /v', 'scan /v']);
    expect(events).toEqual(['save', 'save', 'error Error: 扫描失败: /v']);
    expect(store.workspaceRescanBusy.value).toBe(false);
  });

  it('rescans once, 400 ms after the last of several changes', async () => {
    vi.useFakeTimers();
    tabs = 1;
    makeStore();
    const added = store.openFolderPath('/v');
    await vi.runAllTimersAsync();
    await added;
    store.setupWorkspaceFsListener();
    host.calls = [];
    for (let i = 0; i < 3; i++) {
      host.changeHandler!();
      await vi.advanceTimersByTimeAsync(WORKSPACE_RESCAN_DELAY_MS - 100);
    }
    expect(host.calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(100);
    await vi.runAllTimersAsync();
    expect(host.calls).toEqual(['scan /v']);
    store.teardownWorkspaceFsListener();
    expect(host.changeHandler).toBeNull();
  });
});

describe('the session form', () => {
  it('is each root with a copy of its open folders', async () => {
    tabs = 1;
    makeStore();
    await store.openFolderPath('/w');
    const stored = store.rootsForPersist();
    expect(stored).toEqual([{ path: '/w', expandedPaths: ['/w'] }]);
    stored[0]!.expandedPaths.push('/x');
    expect(store.workspaceRoots.value[0]!.expandedPaths).toEqual(['/w']);
  });
});
