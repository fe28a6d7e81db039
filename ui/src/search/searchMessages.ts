// The search panel's texts.
export const SEARCH_MESSAGES = {
  title: '在工作区中搜索',
  placeholder: '搜索工作区',
  caseSensitive: '区分大小写',
  wholeWord: '全字匹配',
  regex: '正则表达式',
  noRoots:
    '工作区中还没有文件夹。请先用“添加文件夹到工作区…”（Ctrl+Shift+O）添加一个文件夹，再在这里搜索其中的 Markdown 文件。',
} as const;
