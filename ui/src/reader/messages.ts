// The reader root's own messages, each written once.
import { DOCUMENT_EXTENSIONS_TEXT } from '@/paths/documentFiles';

export const READER_MESSAGES = {
  openMarkdownFirst: '请先打开 Markdown 文件。',
  externalEditorFailed: '打开外部编辑器失败：',
  externalEditorDesktopOnly: '仅桌面版支持用外部编辑器打开。',
  copyPathFailed: '复制路径失败: ',
  dropRefusedBefore: '不支持拖入该类型文件：',
  dropRefusedAfter: `（仅 ${DOCUMENT_EXTENSIONS_TEXT}）`,
  emptyHint: '点击左侧 ☰ 或图标打开 Markdown（一期只读）。',
} as const;

/** The line shown while a document is read and its first screen rendered. */
export function loadingDocumentText(fileName: string, progress?: number): string {
  const known = progress !== undefined && progress > 0 ? ` ${Math.min(99, Math.floor(progress * 100))}%` : '';
  return `正在打开 ${fileName}…${known}`;
}
