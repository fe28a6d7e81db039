// The export's own messages, each written once. The host's messages reach the error line
// unchanged and are not repeated here.
export const EXPORT_MESSAGES = {
  desktopOnly: '请在 Lorvane 桌面版中导出 PDF',
  openDocumentFirst: '请先打开要导出的 Markdown 文件',
  documentEmpty: '当前文档没有内容',
  sizeWarningTitle: '导出 PDF',
  sizeWarningBefore: '当前文档约',
  sizeWarningAfter: 'MB，导出可能较慢并占用较多内存。是否继续？',
  saveDialogTitle: '导出为 PDF',
  pdfFilterName: 'PDF 文档',
  progressLabel: '正在导出 PDF',
  untitled: '文档',
  untitledFile: 'export',
  openDesktopOnly: '仅桌面版支持在资源管理器中打开。',
  successTitle: 'PDF 已导出',
  close: '关闭',
  openFolder: '打开文件夹',
  openFile: '打开文件',
} as const;

/** The size warning's text for a document of `bytes` UTF-8 bytes. */
export function sizeWarningText(bytes: number): string {
  const mib = (bytes / 1048576).toFixed(1);
  return `${EXPORT_MESSAGES.sizeWarningBefore} ${mib} ${EXPORT_MESSAGES.sizeWarningAfter}`;
}

/** The status bar's export label for a percentage. */
export function progressLabel(percent: number): string {
  return `${EXPORT_MESSAGES.progressLabel} ${percent}%`;
}
