// The files the reader opens (by extension) and how a path is named in tabs, menus and
// messages.

/** The extensions of the files the reader opens, without the dot. */
export const DOCUMENT_EXTENSIONS = ['md', 'markdown', 'txt'] as const;

const DOCUMENT_SUFFIX = new RegExp(`\\.(?:${DOCUMENT_EXTENSIONS.join('|')})$`, 'i');

/** The open dialog's filter for documents. */
export const DOCUMENT_FILE_FILTER = { name: 'Markdown', extensions: [...DOCUMENT_EXTENSIONS] };

/** The extensions as a reader reads them: ".md / .markdown / .txt". */
export const DOCUMENT_EXTENSIONS_TEXT = DOCUMENT_EXTENSIONS.map((ext) => `.${ext}`).join(' / ');

export function isDocumentFile(path: string): boolean {
  return DOCUMENT_SUFFIX.test(path);
}

/** A name without its document extension. */
export function withoutDocumentExtension(name: string): string {
  return name.replace(DOCUMENT_SUFFIX, '');
}

/** The last segment of the path (either slash), or the whole path when that is empty. */
export function fileNameOf(path: string): string {
  const normalized = path.replace(/\\/g, '/');
  const name = normalized.slice(normalized.lastIndexOf('/') + 1);
  return name === '' ? path : name;
}
