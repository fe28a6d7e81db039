// The reader's root state: open documents with the render each one's view holds, the active
// one, recent files, the session record and the side panels. Plain state and operations,
// given what they reach outside at creation; `useReaderRoot` ties them to the page's life.
import { computed, reactive, ref, shallowReactive, shallowRef, type InjectionKey } from 'vue';
import type { ErrorSink } from '@/errors/errorSink';
import type { DocumentRender } from '@/markdown/documentRender';
import { fileNameOf, isDocumentFile } from '@/paths/documentFiles';
import { pagePaths } from '@/paths/pagePaths';
import type { PathRules } from '@/paths/pathRules';
import { PRODUCT_WEBSITE_URL } from '@/product/product';
import { READER_MESSAGES } from './messages';
import { clampPanelWidth, panelPrefsRecord } from './panelPrefs';
import { recentFilesRecord, withRecentFile } from './recentFiles';
import type { TextFileResult } from '@/ipc/records';
import type { ReaderServices } from './services';
import { sessionRecord, type WorkspaceRootRecord } from './session';
import { closeTab, keepOnly, tabsKeptBy, type CloseScope, type DocumentTab, type TabsState } from './tabs';

export const SESSION_SAVE_DELAY_MS = 400;
export const COPIED_MARK_MS = 1500;

export interface OpenOptions {
  restoring?: boolean;
  skipMenuRefresh?: boolean;
}

export type PanelName = 'fileTree' | 'toc';

/** What the reader's root asks of the workspace. */
export interface ReaderWorkspace {
  /** Puts the stored roots back, waiting until they are listed. */
  restore(roots: WorkspaceRootRecord[]): Promise<void>;
  /** The roots as the session stores them. */
  rootsForPersist(): WorkspaceRootRecord[];
  /** Adds a folder as a root (a dropped folder). */
  openFolderPath(path: string): Promise<void>;
}

export interface ReaderStoreDeps {
  services: ReaderServices;
  isDesktop(): boolean;
  paths(): PathRules;
  errors: ErrorSink;
  workspace: ReaderWorkspace;
  /** Builds the window menu again (the recent files and the open tabs changed). */
  rebuildWindowMenu(): Promise<void>;
}

export function createReaderStore(deps: ReaderStoreDeps) {
  const { services, isDesktop, errors } = deps;

  // Replaced whole on every change: a tab's text can be megabytes and needs no deep tracking.
  const tabs = shallowRef<DocumentTab[]>([]);
  const activeId = ref<string | null>(null);
  /** The render each tab's view holds, so the root reads a document's outline without parsing it again. */
  const renders = shallowReactive(new Map<string, DocumentRender>());
  const recentFiles = ref<string[]>(recentFilesRecord.load());
  const copySuccess = ref(false);
  // While the stored tabs are being opened one by one, none of them is worth drawing.
  const restoring = ref(false);
  /** The path being read for a new tab, so the reader can say what is loading. */
  const opening = ref<string | null>(null);

  const storedSession = sessionRecord.load();
  const storedPanels = panelPrefsRecord.load();
  const panels = reactive({
    fileTree: storedSession ? storedSession.fileTree : storedPanels.fileTree,
    toc: storedSession ? storedSession.toc : storedPanels.toc,
    fileTreeWidth: storedPanels.fileTreeWidth,
    tocWidth: storedPanels.tocWidth,
  });

  const activeTab = computed(() => tabs.value.find((tab) => tab.id === activeId.value) ?? null);
  const activePath = computed(() => activeTab.value?.path ?? '');
  const activeEncoding = computed(() => activeTab.value?.encoding ?? '');
  const activeText = computed(() => activeTab.value?.content ?? '');
  const displayPath = computed(() => pagePaths().displayPath(activePath.value));
  const hasContent = computed(() => activeText.value.trim() !== '');
  const activeRender = computed(() => (activeId.value === null ? undefined : renders.get(activeId.value)));

  let saveTimer: ReturnType<typeof setTimeout> | null = null;
  let copiedTimer: ReturnType<typeof setTimeout> | null = null;

  function setTabs(next: TabsState): void {
    tabs.value = next.tabs;
    activeId.value = next.activeId;
    for (const id of [...renders.keys()]) if (!next.tabs.some((tab) => tab.id === id)) renders.delete(id);
  }

  /** The view of tab `id` holds `render` now; null when it holds none. */
  function setRender(id: string, render: DocumentRender | null): void {
    if (render === null) renders.delete(id);
    else if (tabs.value.some((tab) => tab.id === id)) renders.set(id, render);
  }

  const reportError = (reason: unknown) => errors.report(reason);

  const openTabFor = (path: string) => tabs.value.find((tab) => deps.paths().samePath(tab.path, path));

  function rememberRecent(path: string): void {
    recentFiles.value = withRecentFile(recentFiles.value, path);
    recentFilesRecord.save(recentFiles.value);
  }

  async function afterOpen(options: OpenOptions): Promise<void> {
    if (!options.skipMenuRefresh) await deps.rebuildWindowMenu();
    if (!options.restoring) scheduleSessionSave();
  }

  async function focusOpen(open: DocumentTab, path: string, options: OpenOptions): Promise<void> {
    activeId.value = open.id;
    rememberRecent(path);
    await afterOpen(options);
  }

  async function openDocument(path: string, options: OpenOptions = {}): Promise<void> {
    errors.clear();
    const open = openTabFor(path);
    if (open) {
      await focusOpen(open, path, options);
      return;
    }
    let file;
    opening.value = path;
    try {
      file = await services.readTextFile(path);
    } catch (reason) {
      if (!options.restoring) reportError(reason);
      return;
    } finally {
      if (opening.value === path) opening.value = null;
    }
    // Another open of the same file may have finished while this one was reading.
    const openedMeanwhile = openTabFor(file.path) ?? openTabFor(path);
    if (openedMeanwhile) {
      await focusOpen(openedMeanwhile, file.path, options);
      return;
    }
    const tab: DocumentTab = {
      id: services.newTabId(),
      path: file.path,
      encoding: file.encoding,
      content: file.content,
    };
    setTabs({ tabs: [...tabs.value, tab], activeId: tab.id });
    rememberRecent(file.path);
    await afterOpen(options);
  }

  /** Puts a file read again into the tab it was read for; the tab keeps its id and place. */
  function replaceTabText(id: string, file: TextFileResult): void {
    if (!tabs.value.some((tab) => tab.id === id)) return;
    tabs.value = tabs.value.map((tab) =>
      tab.id === id ? { ...tab, path: file.path, encoding: file.encoding, content: file.content } : tab,
    );
  }

  function selectTab(id: string): void {
    if (!tabs.value.some((tab) => tab.id === id)) return;
    activeId.value = id;
    scheduleSessionSave();
  }

  function afterClose(): void {
    // The window menu keeps its last form if the shell cannot build it (logged where it is built).
    void deps.rebuildWindowMenu().catch(() => {});
    scheduleSessionSave();
  }

  function closeTabById(id: string): void {
    const next = closeTab({ tabs: tabs.value, activeId: activeId.value }, id);
    if (!next) return;
    setTabs(next);
    afterClose();
  }

  function closeAround(id: string, scope: CloseScope): void {
    const keep = tabsKeptBy(tabs.value, id, scope);
    if (!keep) return;
    setTabs(keepOnly({ tabs: tabs.value, activeId: activeId.value }, keep, id));
    afterClose();
  }

  function closeActiveTab(): void {
    if (activeId.value !== null) closeTabById(activeId.value);
  }

  async function openMarkdown(): Promise<void> {
    let chosen: string | null;
    try {
      chosen = await services.chooseMarkdownFile();
    } catch (reason) {
      reportError(reason);
      return;
    }
    if (chosen !== null) await openDocument(chosen);
  }

  async function openInExternalEditor(): Promise<void> {
    if (activePath.value === '') {
      errors.show(READER_MESSAGES.openMarkdownFirst);
      return;
    }
    if (!isDesktop()) {
      errors.show(READER_MESSAGES.externalEditorDesktopOnly);
      return;
    }
    try {
      await services.openPathExternal(activePath.value);
    } catch (reason) {
      errors.report(reason, READER_MESSAGES.externalEditorFailed);
    }
  }

  async function copyPath(path: string): Promise<void> {
    try {
      await services.writeClipboard(path);
    } catch (reason) {
      errors.report(reason, READER_MESSAGES.copyPathFailed);
      return;
    }
    markCopied();
  }

  /** Shows the status bar's copied mark for a moment. */
  function markCopied(): void {
    copySuccess.value = true;
    if (copiedTimer !== null) clearTimeout(copiedTimer);
    copiedTimer = setTimeout(() => {
      copiedTimer = null;
      copySuccess.value = false;
    }, COPIED_MARK_MS);
  }

  async function copyActivePath(): Promise<void> {
    if (activePath.value !== '') await copyPath(activePath.value);
  }

  async function toggleFullscreen(): Promise<void> {
    try {
      await services.setFullscreen(!(await services.isFullscreen()));
    } catch (reason) {
      reportError(reason);
    }
  }

  async function openWebsite(): Promise<void> {
    try {
      await services.openUrl(PRODUCT_WEBSITE_URL);
    } catch (reason) {
      reportError(reason);
    }
  }

  function writePanelPrefs(): void {
    panelPrefsRecord.save({ ...panels });
  }

  function writeSessionNow(): void {
    cancelSessionSave();
    sessionRecord.save({
      version: 1,
      tabPaths: tabs.value.map((tab) => tab.path),
      activeTabPath: activeTab.value?.path ?? null,
      workspaceRoots: deps.workspace.rootsForPersist(),
      fileTree: panels.fileTree,
      toc: panels.toc,
    });
    writePanelPrefs();
  }

  function scheduleSessionSave(): void {
    cancelSessionSave();
    saveTimer = setTimeout(() => {
      saveTimer = null;
      writeSessionNow();
    }, SESSION_SAVE_DELAY_MS);
  }

  function cancelSessionSave(): void {
    if (saveTimer !== null) clearTimeout(saveTimer);
    saveTimer = null;
  }

  async function restoreSession(): Promise<void> {
    const session = sessionRecord.load();
    if (!session) return;
    panels.fileTree = session.fileTree;
    panels.toc = session.toc;
    restoring.value = true;
    try {
      if (session.workspaceRoots.length > 0) {
        await deps.workspace.restore(session.workspaceRoots);
      }
      for (const path of session.tabPaths) {
        await openDocument(path, { restoring: true, skipMenuRefresh: true });
      }
      if (session.activeTabPath !== null) {
        const wanted = openTabFor(session.activeTabPath) ?? tabs.value[0];
        if (wanted) activeId.value = wanted.id;
      }
    } finally {
      restoring.value = false;
    }
    await deps.rebuildWindowMenu();
    scheduleSessionSave();
  }

  async function openLaunchFile(): Promise<void> {
    const launch = await services.takeLaunchFile();
    if (launch === null) return;
    // The host hands over a Markdown file or a folder; a folder joins the workspace. A file
    // is not looked at first, so that its start costs no extra round trip.
    const folder =
      !isDocumentFile(launch) &&
      (await services.pathMetadata(launch).then(
        (kind) => kind.is_dir,
        () => false,
      ));
    if (folder) await deps.workspace.openFolderPath(launch);
    else await openDocument(launch);
  }

  async function handleDrop(paths: readonly string[]): Promise<void> {
    const folders: string[] = [];
    const files: string[] = [];
    for (const raw of paths) {
      const path = raw.trim();
      if (path === '') continue;
      try {
        const kind = await services.pathMetadata(path);
        if (kind.is_dir) folders.push(path);
        else if (kind.is_file) files.push(path);
      } catch {
        // a path that cannot be examined is passed over
      }
    }
    for (const folder of folders) await deps.workspace.openFolderPath(folder);
    for (const file of files) {
      if (isDocumentFile(file)) {
        await openDocument(file);
      } else {
        errors.show(READER_MESSAGES.dropRefusedBefore + fileNameOf(file) + READER_MESSAGES.dropRefusedAfter);
      }
    }
  }

  function setPanelShown(panel: PanelName, shown: boolean): void {
    if (panels[panel] === shown) return;
    panels[panel] = shown;
    scheduleSessionSave();
  }

  function setPanelWidth(panel: PanelName, width: number): void {
    const clamped = clampPanelWidth(width);
    if (panel === 'fileTree') panels.fileTreeWidth = clamped;
    else panels.tocWidth = clamped;
  }

  function endPanelResize(panel: PanelName, width: number): void {
    setPanelWidth(panel, width);
    writePanelPrefs();
  }

  function dispose(): void {
    cancelSessionSave();
    if (copiedTimer !== null) clearTimeout(copiedTimer);
    copiedTimer = null;
  }

  return {
    // state
    tabs,
    activeId,
    error: errors.message,
    recentFiles,
    copySuccess,
    restoring,
    opening,
    panels,
    // derived
    activeTab,
    activePath,
    activeEncoding,
    activeText,
    displayPath,
    hasContent,
    activeRender,
    // operations
    setRender,
    reportError,
    openDocument,
    selectTab,
    replaceTabText,
    closeTabById,
    closeBefore: (id: string) => closeAround(id, 'before'),
    closeAfter: (id: string) => closeAround(id, 'after'),
    closeOthers: (id: string) => closeAround(id, 'others'),
    closeActiveTab,
    openMarkdown,
    openInExternalEditor,
    copyPath,
    markCopied,
    copyActivePath,
    toggleFullscreen,
    openWebsite,
    scheduleSessionSave,
    writeSessionNow,
    restoreSession,
    openLaunchFile,
    handleDrop,
    setPanelShown,
    setPanelWidth,
    endPanelResize,
    dispose,
  };
}

export type ReaderStore = ReturnType<typeof createReaderStore>;

export const READER_STORE: InjectionKey<ReaderStore> = Symbol('reader store');
