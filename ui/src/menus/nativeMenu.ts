// The window menu the shell shows: its items as a description the shell builds, the check
// marks it keeps, and what choosing one of its items runs.
import type { NativeMenuNode } from '@/ipc/shell';
import { COLOR_THEMES, READER_WIDTHS } from '@/prefs/themes';
import { fileNameOf } from '@/reader/tabs';
import { COLOR_THEME_PREFIX, type MenuActions } from './menuCommands';

/** The values the window menu is built from. */
export interface MenuState {
  hasOpenTab: boolean;
  readerWidth: string;
  colorTheme: string;
  flushParagraph: boolean;
  keepLineBreaks: boolean;
  careMode: boolean;
}

export const READER_WIDTH_PREFIX = 'reader-width-';
export const RECENT_PREFIX = 'recent-';
const FLUSH_ID = 'theme-flush-paragraph';
const LINE_BREAKS_ID = 'theme-keep-line-breaks';
const CARE_ID = 'view-care-mode';

// File names are shown whole up to this many characters; the shell refuses very long labels.
const RECENT_LABEL_MAX = 120;

const item = (id: string, label: string, accelerator?: string, enabled = true): NativeMenuNode => ({
  type: 'item',
  id,
  label,
  ...(accelerator ? { accelerator } : {}),
  ...(enabled ? {} : { enabled: false }),
});
const disabled = (id: string, label: string, accelerator?: string) => item(id, label, accelerator, false);
const check = (id: string, label: string, checked: boolean, accelerator?: string): NativeMenuNode => ({
  type: 'check',
  id,
  label,
  checked,
  ...(accelerator ? { accelerator } : {}),
});
const separator: NativeMenuNode = { type: 'separator' };
const submenu = (id: string, label: string, items: NativeMenuNode[]): NativeMenuNode => ({
  type: 'submenu',
  id,
  label,
  items,
});

/** A file name as a menu label: "&" would mark a mnemonic, and a huge name is cut. */
export function recentLabel(path: string): string {
  const name = fileNameOf(path);
  const shown =
    [...name].length > RECENT_LABEL_MAX ? [...name].slice(0, RECENT_LABEL_MAX).join('') + '…' : name;
  return shown.replace(/&/g, '&&');
}

function recentItems(recent: readonly string[]): NativeMenuNode[] {
  if (recent.length === 0) return [disabled('recent-empty', '（暂无）')];
  return recent.map((path, index) => item(RECENT_PREFIX + index, recentLabel(path)));
}

/** The check marks of the window menu for a state, by item id. */
export function nativeMenuChecks(state: Omit<MenuState, 'hasOpenTab'>): Record<string, boolean> {
  const checks: Record<string, boolean> = {};
  const width = state.readerWidth || 'fit';
  const theme = state.colorTheme || 'system';
  for (const mode of READER_WIDTHS) checks[READER_WIDTH_PREFIX + mode.id] = mode.id === width;
  for (const t of COLOR_THEMES) checks[COLOR_THEME_PREFIX + t.id] = t.id === theme;
  checks[FLUSH_ID] = state.flushParagraph;
  checks[LINE_BREAKS_ID] = state.keepLineBreaks;
  checks[CARE_ID] = state.careMode;
  return checks;
}

/** The whole window menu, with the recent files as they are now. */
export function buildNativeMenu(state: MenuState, recent: readonly string[]): NativeMenuNode[] {
  const checks = nativeMenuChecks(state);
  return [
    submenu('menu-file', '文件(&F)', [
      item('file-open-md', '打开 Markdown…', 'Ctrl+O'),
      item('file-open-folder', '添加文件夹到工作区…', 'Ctrl+Shift+O'),
      disabled('file-reload', '重新加载', 'F5'),
      separator,
      submenu('menu-recent', '最近打开', recentItems(recent)),
      separator,
      submenu('menu-export', '导出为', [
        disabled('export-html', 'HTML（单文件）…'),
        item('export-pdf', 'PDF…', undefined, state.hasOpenTab),
        disabled('export-word', 'Word…'),
        disabled('export-png', 'PNG 长图…'),
      ]),
      disabled('file-print', '打印…', 'Ctrl+P'),
      separator,
      item('file-close-tab', '关闭标签页', 'Ctrl+W', state.hasOpenTab),
      { type: 'predefined', role: 'quit', label: '退出' },
    ]),
    submenu('menu-edit', '编辑(&E)', [
      { type: 'predefined', role: 'copy', label: '复制', accelerator: 'Ctrl+C' },
      { type: 'predefined', role: 'select-all', label: '全选', accelerator: 'Ctrl+A' },
      separator,
      item('edit-find', '在文档中查找…', 'Ctrl+F'),
      separator,
      item('edit-external', '在默认编辑器中打开…', 'Ctrl+Shift+E'),
      disabled('edit-reveal', '在文件资源管理器中显示'),
      disabled('edit-copy-path', '复制文件路径'),
      disabled('edit-copy-md-link', '复制 Markdown 链接'),
    ]),
    submenu('menu-view', '查看(&V)', [
      item('view-file-tree', '显示/隐藏 文件树'),
      item('view-toc', '显示/隐藏 目录', 'Ctrl+Shift+T'),
      separator,
      disabled('view-workspace-find', '在工作区中查找…', 'Ctrl+Shift+F'),
      disabled('view-doc-info', '文档信息…'),
      separator,
      item('view-zoom-in', '放大', 'Ctrl+='),
      item('view-zoom-out', '缩小', 'Ctrl+-'),
      item('view-zoom-reset', '实际大小 / 100%', 'Ctrl+0'),
      separator,
      submenu(
        'menu-reader-width',
        '行宽',
        READER_WIDTHS.map((mode) =>
          check(READER_WIDTH_PREFIX + mode.id, mode.label, checks[READER_WIDTH_PREFIX + mode.id]!),
        ),
      ),
      separator,
      submenu('menu-theme', '主题', [
        ...COLOR_THEMES.map((t) =>
          check(COLOR_THEME_PREFIX + t.id, t.label, checks[COLOR_THEME_PREFIX + t.id]!),
        ),
        separator,
        check(FLUSH_ID, '顶格段落', state.flushParagraph),
        check(LINE_BREAKS_ID, '保留单个换行', state.keepLineBreaks),
      ]),
      check(CARE_ID, '关怀模式', state.careMode, 'Ctrl+Shift+H'),
      disabled('view-reading-settings', '阅读设置…'),
      separator,
      item('view-fullscreen', '全屏', 'F11'),
      disabled('view-focus-sidebar', '隐藏侧栏（专注）', 'Ctrl+Shift+Z'),
      disabled('view-marp', '演示模式（Marp）'),
    ]),
  ];
}

/**
 * Runs a chosen item of the window menu. Recent entries open the path they showed (the list
 * as it stood when the menu was built); widths go to the width setter; everything else is a
 * command id of the other menus. Unknown ids do nothing.
 */
export function runNativeMenuItem(
  id: string,
  recentAtBuild: readonly string[],
  actions: Pick<MenuActions, 'openFilePath' | 'setReaderWidth'>,
  runCommand: (id: string) => void,
): void {
  if (id.startsWith(RECENT_PREFIX)) {
    const index = id.slice(RECENT_PREFIX.length);
    const path = /^\d+$/.test(index) ? recentAtBuild[Number(index)] : undefined;
    if (path !== undefined) actions.openFilePath(path);
    return;
  }
  if (id.startsWith(READER_WIDTH_PREFIX)) {
    actions.setReaderWidth(id.slice(READER_WIDTH_PREFIX.length));
    return;
  }
  runCommand(id);
}
