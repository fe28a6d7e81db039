// Every command of the reader, written once: its id, its label, its key, when it may run and
// what it runs. The in-page menu, the window menu and the key map are drawn from this table;
// the layouts in `menuSections.ts` and `nativeMenu.ts` only name ids and their order.
import { COLOR_THEMES, READER_WIDTHS } from '@/prefs/themes';

/** The root's operations every command surface reaches. */
export interface CommandActions {
  openMarkdown(): void;
  openFolder(): void;
  openFilePath(path: string): void;
  closeTab(): void;
  findInDocument(): void;
  openInExternalEditor(): void;
  toggleFileTree(): void;
  toggleToc(): void;
  setColorTheme(themeId: string): void;
  toggleFlushParagraph(): void;
  toggleKeepLineBreaks(): void;
  toggleCareMode(): void;
  zoomIn(): void;
  zoomOut(): void;
  zoomReset(): void;
  setReaderWidth(mode: string): void;
  toggleFullscreen(): void;
  openWebsite(): void;
  exportPdf(): void;
  openWorkspaceSearch(): void;
  reloadDocument(): void;
  nextTab(): void;
  previousTab(): void;
  scrollToDocumentStart(): void;
  scrollToDocumentEnd(): void;
  /** Back and forward through the documents and places a reader followed links to. */
  linkBack(): void;
  linkForward(): void;
}

/** What the commands' rules look at. */
export interface CommandState {
  hasActiveTab: boolean;
  hasActivePath: boolean;
  hasActiveText: boolean;
  exportBusy: boolean;
  careMode: boolean;
  flushParagraph: boolean;
  keepLineBreaks: boolean;
  colorTheme: string;
  readerWidth: string;
  /** A modal overlay is up: no key runs a command and the window menu is insensitive. */
  blocked?: boolean;
}

export interface Command {
  id: string;
  label: string;
  /** The window menu's label where it differs (the item stands in a submenu that says the rest). */
  windowLabel?: string;
  /** As menus show it ("Ctrl+Shift+O"); the key map reads the same text. */
  accelerator?: string;
  /** Further keys for the same command, not shown in menus. */
  otherKeys?: readonly string[];
  /** When the command may run; absent: always. */
  enabled?(state: CommandState): boolean;
  /**
   * The window menu is built at moments (start, a tab opened or closed) and is not kept in step
   * with the document in front, so it offers these always; their actions say why they cannot run.
   */
  alwaysInWindowMenu?: true;
  /** Present for commands that show a check mark. */
  checked?(state: CommandState): boolean;
  /** Absent for entries the menus show disabled because they are not offered yet. */
  run?(actions: CommandActions): void;
}

export const COLOR_THEME_PREFIX = 'color-theme-';
export const READER_WIDTH_PREFIX = 'reader-width-';

const commands: Command[] = [
  { id: 'file-open-md', label: '打开 Markdown…', accelerator: 'Ctrl+O', run: (a) => a.openMarkdown() },
  {
    id: 'file-open-folder',
    label: '添加文件夹到工作区…',
    accelerator: 'Ctrl+Shift+O',
    run: (a) => a.openFolder(),
  },
  {
    id: 'file-close-tab',
    label: '关闭标签页',
    accelerator: 'Ctrl+W',
    enabled: (s) => s.hasActiveTab,
    run: (a) => a.closeTab(),
  },
  {
    id: 'export-pdf',
    label: '导出为 PDF…',
    windowLabel: 'PDF…',
    enabled: (s) => s.hasActivePath && !s.exportBusy,
    run: (a) => a.exportPdf(),
  },
  {
    id: 'edit-find',
    label: '在文档中查找…',
    accelerator: 'Ctrl+F',
    enabled: (s) => s.hasActiveText,
    alwaysInWindowMenu: true,
    run: (a) => a.findInDocument(),
  },
  {
    id: 'edit-external',
    label: '在默认编辑器中打开…',
    accelerator: 'Ctrl+Shift+E',
    enabled: (s) => s.hasActivePath,
    alwaysInWindowMenu: true,
    run: (a) => a.openInExternalEditor(),
  },
  { id: 'view-file-tree', label: '显示/隐藏 文件树', run: (a) => a.toggleFileTree() },
  { id: 'view-toc', label: '显示/隐藏 目录', accelerator: 'Ctrl+Shift+T', run: (a) => a.toggleToc() },
  { id: 'view-fullscreen', label: '全屏', accelerator: 'F11', run: (a) => a.toggleFullscreen() },
  {
    id: 'view-care-mode',
    label: '关怀模式',
    accelerator: 'Ctrl+Shift+H',
    checked: (s) => s.careMode,
    run: (a) => a.toggleCareMode(),
  },
  { id: 'view-zoom-in', label: '放大', accelerator: 'Ctrl+=', otherKeys: ['Ctrl++'], run: (a) => a.zoomIn() },
  {
    id: 'view-zoom-out',
    label: '缩小',
    accelerator: 'Ctrl+-',
    otherKeys: ['Ctrl+_'],
    run: (a) => a.zoomOut(),
  },
  { id: 'view-zoom-reset', label: '实际大小 / 100%', accelerator: 'Ctrl+0', run: (a) => a.zoomReset() },
  ...COLOR_THEMES.map((theme): Command => ({
    id: COLOR_THEME_PREFIX + theme.id,
    label: theme.label,
    checked: (s) => s.colorTheme === theme.id,
    run: (a) => a.setColorTheme(theme.id),
  })),
  ...READER_WIDTHS.map((width): Command => ({
    id: READER_WIDTH_PREFIX + width.id,
    label: width.label,
    checked: (s) => s.readerWidth === width.id,
    run: (a) => a.setReaderWidth(width.id),
  })),
  {
    id: 'theme-flush-paragraph',
    label: '顶格段落',
    checked: (s) => s.flushParagraph,
    run: (a) => a.toggleFlushParagraph(),
  },
  {
    id: 'theme-keep-line-breaks',
    label: '保留单个换行',
    checked: (s) => s.keepLineBreaks,
    run: (a) => a.toggleKeepLineBreaks(),
  },
  { id: 'help-website', label: '访问 Lorvane 官网', run: (a) => a.openWebsite() },
  // After "稍后" on a change prompt, the way to read the file again.
  {
    id: 'file-reload',
    label: '重新加载',
    accelerator: 'F5',
    enabled: (s) => s.hasActiveTab,
    run: (a) => a.reloadDocument(),
  },
  // Keys of their own, in no menu.
  {
    id: 'view-next-tab',
    label: '下一个标签页',
    accelerator: 'Ctrl+Tab',
    otherKeys: ['Ctrl+PageDown'],
    enabled: (s) => s.hasActiveTab,
    run: (a) => a.nextTab(),
  },
  {
    id: 'view-previous-tab',
    label: '上一个标签页',
    accelerator: 'Ctrl+Shift+Tab',
    otherKeys: ['Ctrl+PageUp'],
    enabled: (s) => s.hasActiveTab,
    run: (a) => a.previousTab(),
  },
  {
    id: 'view-document-start',
    label: '文档开头',
    accelerator: 'Ctrl+Home',
    enabled: (s) => s.hasActiveText,
    run: (a) => a.scrollToDocumentStart(),
  },
  {
    id: 'view-document-end',
    label: '文档末尾',
    accelerator: 'Ctrl+End',
    enabled: (s) => s.hasActiveText,
    run: (a) => a.scrollToDocumentEnd(),
  },
  // Link history; the mouse's back and forward buttons reach the same steps.
  { id: 'view-link-back', label: '后退', accelerator: 'Alt+Left', run: (a) => a.linkBack() },
  { id: 'view-link-forward', label: '前进', accelerator: 'Alt+Right', run: (a) => a.linkForward() },
  // Offered later; the window menu lists them, disabled, where they will be.
  { id: 'export-html', label: 'HTML（单文件）…' },
  { id: 'export-word', label: 'Word…' },
  { id: 'export-png', label: 'PNG 长图…' },
  { id: 'file-print', label: '打印…', accelerator: 'Ctrl+P' },
  { id: 'edit-reveal', label: '在文件资源管理器中显示' },
  { id: 'edit-copy-path', label: '复制文件路径' },
  { id: 'edit-copy-md-link', label: '复制 Markdown 链接' },
  {
    id: 'view-workspace-find',
    label: '在工作区中搜索…',
    accelerator: 'Ctrl+Shift+F',
    run: (a) => a.openWorkspaceSearch(),
  },
  { id: 'view-doc-info', label: '文档信息…' },
  { id: 'view-reading-settings', label: '阅读设置…' },
  { id: 'view-focus-sidebar', label: '隐藏侧栏（专注）', accelerator: 'Ctrl+Shift+Z' },
  { id: 'view-marp', label: '演示模式（Marp）' },
];

const byId = new Map(commands.map((command) => [command.id, command]));

/** Every command, in the table's order. */
export const COMMANDS: readonly Command[] = commands;

export function commandById(id: string): Command | undefined {
  return byId.get(id);
}

/** Whether the command exists, is offered and may run in `state`. */
export function commandEnabled(command: Command, state: CommandState): boolean {
  return command.run !== undefined && (command.enabled?.(state) ?? true);
}

/** Runs the command `id` with `actions`; an unknown or not yet offered id does nothing. */
export function runCommand(id: string, actions: CommandActions): void {
  commandById(id)?.run?.(actions);
}
