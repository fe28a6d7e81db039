// The in-page menu's sections, recomputed from the reader's state.
import { COLOR_THEME_PREFIX } from './menuCommands';
import type { MenuSection } from './menuModel';

export interface MenuSectionsState {
  hasActiveTab: boolean;
  hasActivePath: boolean;
  hasActiveText: boolean;
  exportBusy: boolean;
  careMode: boolean;
  flushParagraph: boolean;
  keepLineBreaks: boolean;
  colorTheme: string;
  themes: readonly { id: string; label: string }[];
}

export function menuSections(state: MenuSectionsState): MenuSection[] {
  return [
    {
      title: '文件',
      items: [
        { id: 'file-open-md', label: '打开 Markdown…', shortcut: 'Ctrl+O' },
        { id: 'file-open-folder', label: '添加文件夹到工作区…', shortcut: 'Ctrl+Shift+O' },
        { id: 'file-close-tab', label: '关闭标签页', shortcut: 'Ctrl+W', disabled: !state.hasActiveTab },
        { id: 'export-pdf', label: '导出为 PDF…', disabled: !state.hasActivePath || state.exportBusy },
      ],
    },
    {
      title: '编辑',
      items: [
        { id: 'edit-find', label: '在文档中查找…', shortcut: 'Ctrl+F', disabled: !state.hasActiveText },
        {
          id: 'edit-external',
          label: '在默认编辑器中打开…',
          shortcut: 'Ctrl+Shift+E',
          disabled: !state.hasActivePath,
        },
      ],
    },
    {
      title: '查看',
      items: [
        { id: 'view-file-tree', label: '显示/隐藏 文件树' },
        { id: 'view-toc', label: '显示/隐藏 目录', shortcut: 'Ctrl+Shift+T' },
        { id: 'view-fullscreen', label: '全屏', shortcut: 'F11' },
        { id: 'view-care-mode', label: '关怀模式', shortcut: 'Ctrl+Shift+H', checked: state.careMode },
      ],
    },
    {
      title: '主题',
      items: [
        ...state.themes.map((theme) => ({
          id: COLOR_THEME_PREFIX + theme.id,
          label: theme.label,
          checked: theme.id === state.colorTheme,
        })),
        { id: 'theme-flush-paragraph', label: '顶格段落', checked: state.flushParagraph },
        { id: 'theme-keep-line-breaks', label: '保留单个换行', checked: state.keepLineBreaks },
      ],
    },
    { title: '帮助', items: [{ id: 'help-website', label: '访问 Lorvane 官网' }] },
  ];
}
