// The reader's root state: open documents, the active one, the error line, recent files,
// the session record and the side panels. Plain state and operations; `useReaderRoot` ties
// them to the page's life and `App` draws them.
import { computed, reactive, ref, shallowRef } from 'vue';
import { fileNameOf, isDocumentFile } from '@/paths/documentFiles';
import { pagePaths } from '@/paths/pagePaths';
import { PRODUCT_WEBSITE_URL } from '@/product/product';
import { emptyExtensions, type ReaderExtensions } from './extensions';
import { errorText } from '@/errors/errorText';
import { READER_MESSAGES } from './messages';
import { clampPanelWidth, panelPrefsRecord } from './panelPrefs';
import { recentFilesRecord, withRecentFile } from './recentFiles';
import type { TextFileResult } from '@/ipc/records';
import type { ReaderServices } from './services';
import { sessionRecord } from './session';
import { closeTab, keepOnly, tabsKeptBy, type CloseScope, type DocumentTab, type TabsState } from './tabs';

export const SESSION_SAVE_DELAY_MS = 400;
export const COPIED_MARK_MS = 1500;

export interface OpenOptions {
  restoring?: boolean;
  skipMenuRefresh?: boolean;
}

export type PanelName = 'fileTree' | 'toc';

export function createReaderStore(services: ReaderServices, isDesktop: () => boolean) {
  const extensions: ReaderExtensions = emptyExtensions();

  // Replaced whole on every change: a tab's text can be megabytes and needs no deep tracking.
  const tabs = shallowRef<DocumentTab[]>([]);
  const activeId = ref<string | null>(null);
  const error = ref('');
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

  let saveTimer: ReturnType<typeof setTimeout> | null = null;
  let copiedTimer: ReturnType<typeof setTimeout> | null = null;

  function setTabs(next: TabsState): void {
    tabs.value = next.tabs;
    activeId.value = next.activeId;
  }

  function reportError(reason: unknown): void {
    error.value = errorText(reason);
  }

  function rememberRecent(path: string): void {
    recentFiles.value = withRecentFile(recentFiles.value, path);
    recentFilesRecord.save(recentFiles.value);
  }

  async function afterOpen(options: OpenOptions): Promise<void> {
    if (!options.skipMenuRefresh) await extensions.rebuildNativeMenu();
    if (!options.restoring) scheduleSessionSave();
  }

  async function openDocument(path: string, options: OpenOptions = {}): Promise<void> {
    error.value = '';
    const open = tabs.value.find((tab) => tab.path === path);
    if (open) {
      activeId.value = open.id;
      rememberRecent(path);
      await afterOpen(options);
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
    void extensions.rebuildNativeMenu().catch(() => {});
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
      error.value = READER_MESSAGES.openMarkdownFirst;
      return;
    }
    if (!isDesktop()) {
      error.value = READER_MESSAGES.externalEditorDesktopOnly;
      return;
    }
    try {
      await services.openPathExternal(activePath.value);
    } catch (reason) {
      error.value = READER_MESSAGES.externalEditorFailed + errorText(reason);
    }
  }

  async function copyPath(path: string): Promise<void> {
    try {
      await services.writeClipboard(path);
    } catch (reason) {
      error.value = READER_MESSAGES.copyPathFailed + errorText(reason);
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
      workspaceRoots: extensions.rootsForPersist(),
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
        await extensions.restoreWorkspaceFromSession(session.workspaceRoots);
      }
      for (const path of session.tabPaths) {
        await openDocument(path, { restoring: true, skipMenuRefresh: true });
      }
      if (session.activeTabPath !== null) {
        const wanted = tabs.value.find((tab) => tab.path === session.activeTabPath) ?? tabs.value[0];
        if (wanted) activeId.value = wanted.id;
      }
    } finally {
      restoring.value = false;
    }
    await extensions.rebuildNativeMenu();
    scheduleSessionSave();
  }

  async function openLaunchFile(): Promise<void> {
    const launch = await services.takeLaunchFile();
    if (launch !== null) await openDocument(launch);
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
    for (const folder of folders) await extensions.openFolderPath(folder);
    for (const file of files) {
      if (isDocumentFile(file)) {
        await openDocument(file);
      } else {
        error.value = READER_MESSAGES.dropRefusedBefore + fileNameOf(file) + READER_MESSAGES.dropRefusedAfter;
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

  /** Lets a feature fill its seams. */
  function extend(parts: Partial<ReaderExtensions>): void {
    Object.assign(extensions, parts);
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
    error,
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
    // operations
    extensions: extensions as Readonly<ReaderExtensions>,
    extend,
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
