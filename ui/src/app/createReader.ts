// Where the page's stores are made, each given what it needs as it is made. The stores that
// reach each other do so through the functions handed over here; nothing is filled in later.
// Called once from the root's setup: the watchers and host listeners made here live as long
// as the root and are removed with it.
import { computed, onScopeDispose, ref, shallowRef, watch } from 'vue';
import { createErrorLine } from '@/errors/errorSink';
import { closeImagePreview, imagePreview } from '@/composables/imagePreview';
import { useExportPdf } from '@/export/useExportPdf';
import { isDesktopShell } from '@/ipc/channel';
import { command } from '@/ipc/commands';
import { onHostEvent } from '@/ipc/events';
import { nativeMenuOps } from '@/ipc/shell';
import { provideMarkdownServices } from '@/markdown/services';
import type { CommandActions } from '@/menus/commands';
import { createOverlayGuard, installOverlayEscape } from '@/menus/overlayGuard';
import { useCommands } from '@/menus/useCommands';
import { pathRules } from '@/paths/pathRules';
import { createPreferencesStore } from '@/prefs/preferencesStore';
import { createBackgroundChanges } from '@/reader/backgroundChanges';
import { createDocumentChanges } from '@/reader/documentChanges';
import { createPanelLayout } from '@/reader/narrowLayout';
import { createReaderStore } from '@/reader/readerStore';
import { hostReaderServices } from '@/reader/services';
import { neighbourTabId, type TabStep } from '@/reader/tabCycle';
import { useFind } from '@/reader/useFind';
import { useOutline } from '@/reader/useOutline';
import type { ReaderStartSteps } from '@/reader/useReaderRoot';
import { useReadingPlaces } from '@/places/useReadingPlaces';
import { useSearchPanel } from '@/search/useSearchPanel';
import { createUpdateStore } from '@/update/updateStore';
import { hostWorkspaceServices } from '@/workspace/services';
import { createWorkspaceStore } from '@/workspace/workspaceStore';
import { createLinkSteps } from '@/links/linkSteps';
import { hostMarkdownServices } from './hostMarkdownServices';

export function createReader() {
  const isDesktop = isDesktopShell;
  provideMarkdownServices(hostMarkdownServices);
  const errors = createErrorLine();
  const prefs = createPreferencesStore();

  // The reader and the workspace reach each other; each is handed functions that call the
  // other once both exist.
  const reader = createReaderStore({
    services: hostReaderServices,
    isDesktop,
    paths: pathRules,
    errors,
    workspace: {
      restore: (roots) => workspace.restoreWorkspaceFromSession(roots),
      rootsForPersist: () => workspace.rootsForPersist(),
      openFolderPath: (path) => workspace.openFolderPath(path),
    },
    rebuildWindowMenu: () => commands.rebuildWindowMenu(),
  });
  const workspace = createWorkspaceStore(
    hostWorkspaceServices,
    {
      tabsLength: () => reader.tabs.value.length,
      openFirstFile: (path) => reader.openDocument(path),
      scheduleSessionSave: () => reader.scheduleSessionSave(),
      setShowFileTree: (shown) => reader.setPanelShown('fileTree', shown),
      errors,
    },
    pathRules,
    isDesktop,
  );
  onScopeDispose(workspace.teardownWorkspaceFsListener);
  const documentChanges = createDocumentChanges({
    activeTab: () => reader.activeTab.value,
    tabs: () => reader.tabs.value,
    readTextFile: hostReaderServices.readTextFile,
    replaceTabText: reader.replaceTabText,
    closeTabById: reader.closeTabById,
    errors,
    syncWatch: (paths) => command('sync_document_watch', { paths }),
    onChange: (handler) => onHostEvent('document-fs-changed', handler),
    isDesktop,
    paths: pathRules,
  });
  const updates = createUpdateStore({ isDesktop, errors });
  const pdf = useExportPdf({
    activePath: reader.activePath,
    activeText: reader.activeText,
    flushParagraph: prefs.flushParagraph,
    keepLineBreaks: prefs.keepLineBreaks,
    errors,
    isDesktop,
    openPath: hostReaderServices.openPathExternal,
  });

  // Tabs opened one by one during a restore are not shown; only the last one needs an outline.
  const documentShown = computed(() => reader.hasContent.value && !reader.restoring.value);
  const outline = useOutline(reader.activeRender, documentShown);
  const find = useFind(reader.hasContent, reader.activeRender);

  // The scrolling column and the view in front, which the root view fills in once it has them.
  const viewport = {
    container: shallowRef<HTMLElement | null>(null),
    frontView: shallowRef<HTMLElement | null>(null),
  };
  const frontTab = () => reader.tabs.value.find((tab) => tab.id === reader.activeId.value) ?? null;
  const readingPlaces = useReadingPlaces({
    container: viewport.container,
    frontView: viewport.frontView,
    front: () => {
      const tab = frontTab();
      return tab && !reader.restoring.value ? { path: tab.path, content: tab.content } : null;
    },
    frontRender: () => reader.activeRender.value,
  });
  const searchPanel = useSearchPanel({
    roots: () => workspace.workspaceRoots.value.map((root) => root.path),
    openDocument: (path) => reader.openDocument(path),
    frontText: (path) => {
      const tab = frontTab();
      return tab?.path === path ? tab.content : null;
    },
    frontView: () => viewport.frontView.value,
    frontRender: () => reader.activeRender.value,
    focusDocument: () => viewport.container.value?.focus({ preventScroll: true }),
    takeView: () => readingPlaces.yieldView(),
  });

  // While a modal overlay is up nothing behind it acts; Escape closes the top one that may be
  // closed so. From the top of the overlays' stack down.
  const overlays = createOverlayGuard([
    { isOpen: () => imagePreview.open, close: closeImagePreview, modal: true },
    { isOpen: () => updates.restartOpen.value && updates.updateInfo.value !== null, modal: true },
    { isOpen: () => documentChanges.changePrompt.open, modal: true },
    { isOpen: () => pdf.successOpen.value, close: pdf.closeSuccess, modal: true },
    { isOpen: () => updates.aboutOpen.value, close: () => (updates.aboutOpen.value = false), modal: true },
    { isOpen: () => commands.menuOpen.value, close: () => (commands.menuOpen.value = false), modal: false },
  ]);
  if (typeof window !== 'undefined') onScopeDispose(installOverlayEscape(window, overlays));

  // A tab that comes back to the front is checked against its file as it was when it went.
  const backgroundChanges = createBackgroundChanges({
    tabs: () => reader.tabs.value,
    activeTab: () => reader.activeTab.value,
    pathMetadata: hostReaderServices.pathMetadata,
    raise: documentChanges.onChange,
  });
  watch(reader.activeId, (now, before) => {
    if (isDesktop()) void backgroundChanges.onFrontChanged(now, before ?? null);
  });

  // The document's scrolling element, set by the root's view.
  const scrollContainer = ref<HTMLElement | null>(null);
  const panelLayout = createPanelLayout(reader.panels, reader.setPanelShown);
  const stepTab = (step: TabStep) => {
    const id = neighbourTabId(reader.tabs.value, reader.activeId.value, step);
    if (id !== null) reader.selectTab(id);
  };

  // Joined to the document links the root's view makes.
  const linkSteps = createLinkSteps();
  const actions: CommandActions = {
    openMarkdown: () => void reader.openMarkdown(),
    openFolder: () => void workspace.openFolder(),
    openFilePath: (path) => void reader.openDocument(path),
    closeTab: () => reader.closeActiveTab(),
    findInDocument: find.findInDocument,
    openInExternalEditor: () => void reader.openInExternalEditor(),
    toggleFileTree: () => panelLayout.show('fileTree', !panelLayout.shown.value.fileTree),
    // The outline's flag only moves while there is an outline to show, or to clear it.
    toggleToc: () => {
      const shown = panelLayout.shown.value.toc;
      if (outline.hasOutline.value || shown) panelLayout.show('toc', !shown);
    },
    setColorTheme: prefs.setColorTheme,
    toggleFlushParagraph: prefs.toggleFlushParagraph,
    toggleKeepLineBreaks: prefs.toggleKeepLineBreaks,
    toggleCareMode: prefs.toggleCareMode,
    zoomIn: prefs.zoomIn,
    zoomOut: prefs.zoomOut,
    zoomReset: prefs.zoomReset,
    setReaderWidth: prefs.setReaderWidth,
    toggleFullscreen: () => void reader.toggleFullscreen(),
    openWebsite: () => void reader.openWebsite(),
    exportPdf: () => void pdf.exportPdf(),
    openWorkspaceSearch: () => searchPanel.open(),
    reloadDocument: () => void documentChanges.reloadActive(),
    nextTab: () => stepTab(1),
    previousTab: () => stepTab(-1),
    scrollToDocumentStart: () => scrollContainer.value?.scrollTo({ top: 0 }),
    scrollToDocumentEnd: () => scrollContainer.value?.scrollTo({ top: scrollContainer.value.scrollHeight }),
    linkBack: () => linkSteps.go('back'),
    linkForward: () => linkSteps.go('forward'),
  };
  const commands = useCommands({
    state: () => ({
      hasActiveTab: reader.activeId.value !== null,
      hasActivePath: reader.activePath.value !== '',
      hasActiveText: reader.hasContent.value,
      exportBusy: pdf.exportBusy.value,
      careMode: prefs.careMode.value,
      flushParagraph: prefs.flushParagraph.value,
      keepLineBreaks: prefs.keepLineBreaks.value,
      colorTheme: prefs.colorTheme.value,
      readerWidth: prefs.widthMode.value,
      blocked: overlays.blocked(),
    }),
    actions,
    recentFiles: () => reader.recentFiles.value,
    windowMenu: nativeMenuOps,
    isDesktop,
    onHostEvent,
    checks: prefs.menuChecks,
    colours: () => [prefs.resolvedColorTheme.value, prefs.careMode.value],
  });

  const startSteps: ReaderStartSteps = {
    applyThemePrefs: prefs.applyThemePrefs,
    listenWorkspaceChanges: () => {
      workspace.setupWorkspaceFsListener();
      return workspace.teardownWorkspaceFsListener;
    },
    listenDocumentChanges: documentChanges.listenDocumentChanges,
    syncDocumentWatch: documentChanges.syncDocumentWatch,
    applyCareModeAtStartup: prefs.applyCareModeAtStartup,
    rebuildWindowMenu: commands.rebuildWindowMenu,
    installShortcuts: commands.installShortcuts,
    scheduleStartupUpdateCheck: () => updates.scheduleStartupUpdateCheck(),
  };

  return {
    isDesktop,
    errors,
    prefs,
    reader,
    workspace,
    documentChanges,
    updates,
    pdf,
    outline,
    find,
    commands,
    startSteps,
    searchPanel,
    viewport,
    overlays,
    scrollContainer,
    panelLayout,
    linkSteps,
  };
}

export type Reader = ReturnType<typeof createReader>;
