// The in-page menu: its sections and the commands in each, drawn from the command table in
// the reader's state.
import { COLOR_THEMES } from '@/prefs/themes';
import { COLOR_THEME_PREFIX, commandById, commandEnabled, type CommandState } from './commands';
import type { MenuItem, MenuSection } from './menuModel';

const SECTIONS: readonly { title: string; ids: readonly string[] }[] = [
  { title: '文件', ids: ['file-open-md', 'file-open-folder', 'file-close-tab', 'export-pdf'] },
  { title: '编辑', ids: ['edit-find', 'view-workspace-find', 'edit-external'] },
  { title: '查看', ids: ['view-file-tree', 'view-toc', 'view-fullscreen', 'view-care-mode'] },
  {
    title: '主题',
    ids: [
      ...COLOR_THEMES.map((theme) => COLOR_THEME_PREFIX + theme.id),
      'theme-flush-paragraph',
      'theme-keep-line-breaks',
    ],
  },
  { title: '帮助', ids: ['help-website'] },
];

function menuItem(id: string, state: CommandState): MenuItem {
  const command = commandById(id)!;
  return {
    id,
    label: command.label,
    ...(command.accelerator ? { shortcut: command.accelerator } : {}),
    ...(command.enabled ? { disabled: !commandEnabled(command, state) } : {}),
    ...(command.checked ? { checked: command.checked(state) } : {}),
  };
}

export function menuSections(state: CommandState): MenuSection[] {
  return SECTIONS.map((section) => ({
    title: section.title,
    items: section.ids.map((id) => menuItem(id, state)),
  }));
}
