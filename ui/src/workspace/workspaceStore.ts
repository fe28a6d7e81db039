// The workspace: an ordered list of root folders, each a tree that is listed one level at a
// time where the user opens it. Sub-folders the host could not classify at once are probed
// in the background, one probe job at a time for the whole workspace, and appear as they are
// confirmed. The trees are never stored; the session keeps each root's path and open folders.
import { computed, ref, type InjectionKey } from 'vue';
import type { DirListing, SubdirProbeResult, WorkspaceNode } from '@/ipc/records';
import type { ErrorSink } from '@/errors/errorSink';
import type { WorkspaceRootRecord } from '@/reader/session';
import { WORKSPACE_MESSAGES } from './messages';
import type { PathRules } from '@/paths/pathRules';
import { findNode, insertDirNode, probePassLimit } from './workspaceTree';

export const WORKSPACE_RESCAN_DELAY_MS = 400;

export interface WorkspaceRoot {
  path: string;
  /** Null after a rescan of the root failed. */
  tree: WorkspaceNode | null;
  /** Open folders in the order they were opened; the root's own path while the root is open. */
  expandedPaths: string[];
}

/** What the workspace needs from the host and the shell; tests hand it their own. */
export interface WorkspaceServices {
  scanRoot(root: string): Promise<WorkspaceNode>;
  listDir(path: string): Promise<DirListing>;
  probeSubdirs(parent: string, subdirs: string[]): Promise<SubdirProbeResult[]>;
  findFirstMarkdown(root: string): Promise<string | null>;
  syncWatch(roots: string[]): Promise<unknown>;
  /** The folder dialog; null when cancelled. */
  pickFolder(): Promise<string | null>;
  /** Calls `handler` on every change under the watched roots; returns the function that stops. */
  onChanged(handler: () => void): () => void;
}

/** How the workspace reaches the reader's root. */
export interface WorkspaceOptions {
  tabsLength(): number;
  openFirstFile(path: string): Promise<void> | void;
  scheduleSessionSave(): void;
  setShowFileTree(shown: boolean): void;
  errors: ErrorSink;
}

export interface RefreshOptions {
  silent?: boolean;
}

/** Gives the page a turn between long steps, so the tree draws and input is answered. */
export const yieldToUi = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

function without(list: string[], item: string): string[] {
  const at = list.indexOf(item);
  return at < 0 ? list : [...list.slice(0, at), ...list.slice(at + 1)];
}

export function createWorkspaceStore(
  services: WorkspaceServices,
  options: WorkspaceOptions,
  paths: () => PathRules,
  isDesktop: () => boolean,
) {
  // Deep: the trees are extended in place as levels load and probes confirm folders.
  const workspaceRoots = ref<WorkspaceRoot[]>([]);
  const loadingDirPaths = ref<string[]>([]);
  const probingDirPaths = ref<string[]>([]);
  const workspaceRescanBusy = ref(false);
  const workspaceHasExpanded = computed(() =>
    workspaceRoots.value.some((root) => root.expandedPaths.length > 0),
  );

  let probeChain: Promise<void> = Promise.resolve();
  let stopListening: (() => void) | null = null;
  let changeTimer: ReturnType<typeof setTimeout> | null = null;
  let rescanAgain: RefreshOptions | null = null;

  const rules = () => paths();
  // Always the reactive view of a root, so changes made through it redraw the panel.
  const findRoot = (path: string) =>
    workspaceRoots.value.find((root) => rules().samePath(root.path, path)) ?? null;
  const rootPaths = () => workspaceRoots.value.map((root) => root.path);

  async function syncWatch(): Promise<void> {
    if (!isDesktop()) return;
    try {
      await services.syncWatch(rootPaths());
    } catch {
      // an unwatched workspace still works; the user can refresh it by hand
    }
  }

  async function loadDirChildren(node: WorkspaceNode): Promise<string[]> {
    if (node.kind === 'file' || node.childrenLoaded === true) return [];
    const listing = await services.listDir(node.path);
    node.children = listing.children;
    node.childrenLoaded = true;
    node.truncated = listing.truncated;
    delete node.pendingDirPaths;
    return listing.pendingDirPaths ?? [];
  }

  async function probePendingDirs(node: WorkspaceNode, pending: string[]): Promise<void> {
    const limit = probePassLimit(pending.length);
    let queue = [...pending];
    for (let passes = 0; queue.length > 0 && passes < limit; passes++) {
      const answers = await services.probeSubdirs(node.path, queue);
      const byKey = new Map<string, SubdirProbeResult>();
      for (const answer of answers) byKey.set(rules().normalizePathKey(answer.path), answer);
      const undecided: string[] = [];
      for (const path of queue) {
        const answer = byKey.get(rules().normalizePathKey(path));
        // No answer, or the host's budget ran out before it could tell: ask again next pass.
        if (!answer || answer.hasMarkdown === null) undecided.push(path);
        else if (answer.hasMarkdown === true) insertDirNode(node, path, rules());
      }
      queue = undecided;
      await yieldToUi();
    }
  }

  /** Queues a probe behind every earlier one, so only one runs in the whole workspace. */
  function queueProbe(node: WorkspaceNode, pending: string[]): void {
    if (pending.length === 0) return;
    probeChain = probeChain.then(async () => {
      probingDirPaths.value = [...probingDirPaths.value, node.path];
      try {
        await probePendingDirs(node, pending);
      } catch {
        // a failed probe leaves its folders out until the next rescan
      } finally {
        probingDirPaths.value = without(probingDirPaths.value, node.path);
      }
    });
  }

  function probeTreePending(root: WorkspaceRoot): void {
    const tree = root.tree;
    if (!tree) return;
    const pending = tree.pendingDirPaths ?? [];
    delete tree.pendingDirPaths;
    queueProbe(tree, pending);
  }

  async function expandPathInRoot(root: WorkspaceRoot, target: string): Promise<void> {
    if (!root.tree || !rules().isSameOrUnder(target, root.path)) return;
    for (const step of rules().pathChain(root.path, target)) {
      const node = root.tree ? findNode(root.tree, step, rules()) : null;
      if (!node || node.kind === 'file') return;
      if (node.childrenLoaded !== true) queueProbe(node, await loadDirChildren(node));
    }
  }

  async function withLoading(path: string, run: () => Promise<void>): Promise<void> {
    loadingDirPaths.value = [...loadingDirPaths.value, path];
    try {
      await run();
    } finally {
      loadingDirPaths.value = without(loadingDirPaths.value, path);
    }
  }

  /** Opens a root's folders again after its tree was listed anew, shallow ones first. */
  async function reexpandRoot(root: WorkspaceRoot): Promise<void> {
    const depth = (path: string) => rules().pathChain(root.path, path).length;
    const targets = root.expandedPaths
      .filter((path) => !rules().samePath(path, root.path) && rules().isSameOrUnder(path, root.path))
      .map((path, order) => ({ path, order, depth: depth(path) }))
      .sort((a, b) => a.depth - b.depth || a.order - b.order);
    for (const { path } of targets) {
      // Background work: a folder that is gone or unreadable now simply stays closed.
      await withLoading(path, () => expandPathInRoot(root, path).catch(() => {}));
      await yieldToUi();
    }
  }

  async function openFolderPath(path: string): Promise<void> {
    if (openExisting(path)) return;
    if (rules().isDriveRoot(path)) options.errors.show(WORKSPACE_MESSAGES.diskRoot);
    const wasEmpty = workspaceRoots.value.length === 0;
    let tree: WorkspaceNode;
    try {
      tree = await services.scanRoot(path);
    } catch (reason) {
      options.errors.report(reason);
      return;
    }
    // Added meanwhile (a folder dropped twice): the first one stands.
    if (openExisting(path)) return;
    try {
      if (tree.truncated) options.errors.show(WORKSPACE_MESSAGES.truncated);
      workspaceRoots.value.push({ path, tree, expandedPaths: [path] });
      probeTreePending(workspaceRoots.value[workspaceRoots.value.length - 1]!);
      options.setShowFileTree(true);
      if (wasEmpty && options.tabsLength() === 0) {
        const first = await services.findFirstMarkdown(path);
        if (first !== null) await options.openFirstFile(first);
      }
    } catch (reason) {
      options.errors.report(reason);
      return;
    }
    await syncWatch();
    options.scheduleSessionSave();
  }

  function openExisting(path: string): boolean {
    const existing = findRoot(path);
    if (!existing) return false;
    if (!existing.expandedPaths.includes(existing.path)) {
      existing.expandedPaths.push(existing.path);
      options.scheduleSessionSave();
    }
    return true;
  }

  async function openFolder(): Promise<void> {
    let chosen: string | null;
    try {
      chosen = await services.pickFolder();
    } catch (reason) {
      options.errors.report(reason);
      return;
    }
    if (chosen !== null) await openFolderPath(chosen);
  }

  async function toggleWorkspaceDir(rootPath: string, folderPath: string): Promise<void> {
    const root = findRoot(rootPath);
    if (!root) return;
    if (root.expandedPaths.includes(folderPath)) {
      root.expandedPaths = without(root.expandedPaths, folderPath);
      options.scheduleSessionSave();
      return;
    }
    await withLoading(folderPath, async () => {
      try {
        await expandPathInRoot(root, folderPath);
        if (!root.expandedPaths.includes(folderPath)) root.expandedPaths.push(folderPath);
        options.scheduleSessionSave();
      } catch (reason) {
        options.errors.report(reason);
      }
    });
  }

  function moveRoot(path: string, to: (from: number, count: number) => number): void {
    const from = workspaceRoots.value.findIndex((root) => rules().samePath(root.path, path));
    if (from < 0) return;
    const target = to(from, workspaceRoots.value.length);
    if (target === from || target < 0 || target >= workspaceRoots.value.length) return;
    const next = [...workspaceRoots.value];
    const [moved] = next.splice(from, 1);
    next.splice(target, 0, moved!);
    workspaceRoots.value = next;
    options.scheduleSessionSave();
  }

  function removeRoot(path: string): void {
    const root = findRoot(path);
    if (!root) return;
    workspaceRoots.value = workspaceRoots.value.filter((other) => other !== root);
    void syncWatch();
    options.scheduleSessionSave();
  }

  function collapseAllWorkspaceDirs(): void {
    if (!workspaceHasExpanded.value) return;
    for (const root of workspaceRoots.value) root.expandedPaths = [];
    options.scheduleSessionSave();
  }

  async function restoreWorkspaceFromSession(stored: WorkspaceRootRecord[]): Promise<void> {
    workspaceRoots.value = [];
    for (const record of stored) {
      let tree: WorkspaceNode;
      try {
        tree = await services.scanRoot(record.path);
      } catch {
        // a root that is gone since the last run is dropped without a word
        await yieldToUi();
        continue;
      }
      const expandedPaths = record.expandedPaths.filter((path) => rules().isSameOrUnder(path, record.path));
      if (!expandedPaths.includes(record.path)) expandedPaths.unshift(record.path);
      workspaceRoots.value.push({ path: record.path, tree, expandedPaths });
      probeTreePending(workspaceRoots.value[workspaceRoots.value.length - 1]!);
      await yieldToUi();
    }
    await syncWatch();
    for (const root of workspaceRoots.value) {
      await reexpandRoot(root);
      await yieldToUi();
    }
  }

  async function refreshWorkspaceTree(refresh: RefreshOptions = {}): Promise<void> {
    if (workspaceRescanBusy.value) {
      // Queued, not dropped: the rescan under way may have listed a folder before the change
      // that asks for this one. Every request meanwhile makes the same one more rescan, which
      // speaks of failures if any of them would.
      rescanAgain = { silent: (rescanAgain?.silent ?? true) && refresh.silent === true };
      return;
    }
    workspaceRescanBusy.value = true;
    try {
      let next: RefreshOptions | null = refresh;
      while (next !== null) {
        await rescanRoots(next);
        next = rescanAgain;
        rescanAgain = null;
      }
    } finally {
      workspaceRescanBusy.value = false;
    }
  }

  async function rescanRoots(refresh: RefreshOptions): Promise<void> {
    let failure: unknown = null;
    for (const root of [...workspaceRoots.value]) {
      const kept = root.expandedPaths.filter((path) => rules().isSameOrUnder(path, root.path));
      try {
        root.tree = await services.scanRoot(root.path);
        root.expandedPaths = kept;
        await reexpandRoot(root);
        probeTreePending(root);
      } catch (reason) {
        root.tree = null;
        root.expandedPaths = [];
        failure = reason;
      }
      await yieldToUi();
    }
    await syncWatch();
    options.scheduleSessionSave();
    if (failure !== null && !refresh.silent) options.errors.report(failure);
  }

  function teardownWorkspaceFsListener(): void {
    stopListening?.();
    stopListening = null;
    if (changeTimer !== null) clearTimeout(changeTimer);
    changeTimer = null;
  }

  function setupWorkspaceFsListener(): void {
    if (!isDesktop()) return;
    teardownWorkspaceFsListener();
    stopListening = services.onChanged(() => {
      if (changeTimer !== null) clearTimeout(changeTimer);
      changeTimer = setTimeout(() => {
        changeTimer = null;
        void refreshWorkspaceTree({ silent: true });
      }, WORKSPACE_RESCAN_DELAY_MS);
    });
  }

  function rootsForPersist(): WorkspaceRootRecord[] {
    return workspaceRoots.value.map((root) => ({ path: root.path, expandedPaths: [...root.expandedPaths] }));
  }

  return {
    workspaceRoots,
    loadingDirPaths,
    probingDirPaths,
    workspaceHasExpanded,
    workspaceRescanBusy,
    rootsForPersist,
    restoreWorkspaceFromSession,
    openFolder,
    openFolderPath,
    toggleWorkspaceDir,
    moveRootUp: (path: string) => moveRoot(path, (from) => from - 1),
    moveRootDown: (path: string) => moveRoot(path, (from) => from + 1),
    pinRootTop: (path: string) => moveRoot(path, () => 0),
    removeRoot,
    collapseAllWorkspaceDirs,
    refreshWorkspaceTree,
    setupWorkspaceFsListener,
    teardownWorkspaceFsListener,
    /** Resolves once every probe queued so far has finished. */
    probesSettled: () => probeChain,
  };
}

export type WorkspaceStore = ReturnType<typeof createWorkspaceStore>;

export const WORKSPACE: InjectionKey<WorkspaceStore> = Symbol('workspace');
