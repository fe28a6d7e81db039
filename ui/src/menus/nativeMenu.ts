// The window menu the shell shows: its layout over the command table, the check marks it
// keeps, and what choosing one of its items runs.
import type { NativeMenuNode } from '@/ipc/shell';
import { fileNameOf } from '@/paths/documentFiles';
import { COLOR_THEMES, READER_WIDTHS } from '@/prefs/themes';
import {
  COLOR_THEME_PREFIX,
  COMMANDS,
  READER_WIDTH_PREFIX,
  commandById,
  commandEnabled,
  type CommandActions,
  type CommandState,
} from './commands';

export const RECENT_PREFIX = 'recent-';

// File names are shown whole up to this many characters; the shell refuses very long labels.
const RECENT_LABEL_MAX = 120;

/** One place in the layout: a command by id, a separator, a submenu, or one of the shell's own. */
type Place =
  | string
  | { separator: true }
  | { submenu: string; label: string; items: readonly Place[] }
  | { recent: true }
  | Extract<NativeMenuNode, { type: 'predefined' }>;

const separator = { separator: true } as const;

const LAYOUT: readonly Place[] = [
  {
    submenu: 'menu-file',
    label: '文件(&F)',
    items: [
      'file-open-md',
      'file-open-folder',
      'file-reload',
      separator,
      { submenu: 'menu-recent', label: '最近打开', items: [{ recent: true }] },
      separator,
      {
        submenu: 'menu-export',
        label: '导出为',
        items: ['export-html', 'export-pdf', 'export-word', 'export-png'],
      },
      'file-print',
      separator,
      'file-close-tab',
      { type: 'predefined', role: 'quit', label: '退出' },
    ],
  },
  {
    submenu: 'menu-edit',
    label: '编辑(&E)',
    items: [
      { type: 'predefined', role: 'copy', label: '复制', accelerator: 'Ctrl+C' },
      { type: 'predefined', role: 'select-all', label: '全选', accelerator: 'Ctrl+A' },
      separator,
      'edit-find',
      separator,
      'edit-external',
      'edit-reveal',
      'edit-copy-path',
      'edit-copy-md-link',
    ],
  },
  {
    submenu: 'menu-view',
    label: '查看(&V)',
    items: [
      'view-file-tree',
      'view-toc',
      separator,
      'view-workspace-find',
      'view-doc-info',
      separator,
      'view-zoom-in',
      'view-zoom-out',
      'view-zoom-reset',
      separator,
      {
        submenu: 'menu-reader-width',
        label: '行宽',
        items: READER_WIDTHS.map((w) => READER_WIDTH_PREFIX + w.id),
      },
      separator,
      {
        submenu: 'menu-theme',
        label: '主题',
        items: [
          ...COLOR_THEMES.map((t) => COLOR_THEME_PREFIX + t.id),
          separator,
          'theme-flush-paragraph',
          'theme-keep-line-breaks',
        ],
      },
      'view-care-mode',
      'view-reading-settings',
      separator,
      'view-fullscreen',
      'view-focus-sidebar',
      'view-marp',
    ],
  },
];

/** A file name as a menu label: "&" would mark a mnemonic, and a huge name is cut. */
export function recentLabel(path: string): string {
  const name = fileNameOf(path);
  const shown =
    [...name].length > RECENT_LABEL_MAX ? [...name].slice(0, RECENT_LABEL_MAX).join('') + '…' : name;
  return shown.replace(/&/g, '&&');
}

function recentItems(recent: readonly string[]): NativeMenuNode[] {
  if (recent.length === 0) return [{ type: 'item', id: 'recent-empty', label: '（暂无）', enabled: false }];
  return recent.map((path, index) => ({ type: 'item', id: RECENT_PREFIX + index, label: recentLabel(path) }));
}

// The shell shows one mark in each group, so an unset width or theme marks the default. An
// export in progress is left out: the menu is not rebuilt when it ends, and the action itself
// refuses a second one.
function windowState(state: CommandState): CommandState {
  return {
    ...state,
    readerWidth: state.readerWidth || 'fit',
    colorTheme: state.colorTheme || 'system',
    exportBusy: false,
  };
}

function commandNode(id: string, state: CommandState): NativeMenuNode {
  const command = commandById(id)!;
  const label = command.windowLabel ?? command.label;
  const accelerator = command.accelerator ? { accelerator: command.accelerator } : {};
  if (command.checked) return { type: 'check', id, label, checked: command.checked(state), ...accelerator };
  const enabled = command.alwaysInWindowMenu === true || commandEnabled(command, state);
  return { type: 'item', id, label, ...accelerator, ...(enabled ? {} : { enabled: false }) };
}

function nodes(places: readonly Place[], state: CommandState, recent: readonly string[]): NativeMenuNode[] {
  return places.flatMap((place): NativeMenuNode[] => {
    if (typeof place === 'string') return [commandNode(place, state)];
    if ('separator' in place) return [{ type: 'separator' }];
    if ('recent' in place) return recentItems(recent);
    if ('submenu' in place)
      return [
        { type: 'submenu', id: place.submenu, label: place.label, items: nodes(place.items, state, recent) },
      ];
    return [place];
  });
}

/** The check marks of the window menu for a state, by item id. */
export function nativeMenuChecks(state: CommandState): Record<string, boolean> {
  const shown = windowState(state);
  const checks: Record<string, boolean> = {};
  for (const command of COMMANDS) if (command.checked) checks[command.id] = command.checked(shown);
  return checks;
}

/** The whole window menu, with the recent files as they are now. */
export function buildNativeMenu(state: CommandState, recent: readonly string[]): NativeMenuNode[] {
  const menus = nodes(LAYOUT, windowState(state), recent);
  // A modal overlay is up: every menu of the bar is insensitive, what it holds unchanged.
  return state.blocked
    ? menus.map((menu) => (menu.type === 'submenu' ? { ...menu, enabled: false } : menu))
    : menus;
}

/**
 * Runs a chosen item of the window menu. Recent entries open the path they showed (the list
 * as it stood when the menu was built); everything else is a command of the table. Unknown
 * ids do nothing.
 */
export function runNativeMenuItem(
  id: string,
  recentAtBuild: readonly string[],
  actions: Pick<CommandActions, 'openFilePath'>,
  runCommand: (id: string) => void,
): void {
  if (id.startsWith(RECENT_PREFIX)) {
    const index = id.slice(RECENT_PREFIX.length);
    const path = /^\d+$/.test(index) ? recentAtBuild[Number(index)] : undefined;
    if (path !== undefined) actions.openFilePath(path);
    return;
  }
  runCommand(id);
}
