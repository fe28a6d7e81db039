// The self-contained document the host prints: a fixed light print style, a title header and
// the rendered body. Nothing of the reader's theme, width, zoom or care mode reaches it; only
// the paragraph indent does.
import { CONSTRUCT_EXPORT_STYLES } from '@/markdown/exportConstructStyles';
import { withoutDocumentExtension } from '@/paths/documentFiles';
import { pagePaths } from '@/paths/pagePaths';
import { EXPORT_MESSAGES } from './messages';

/** The printed page's stylesheet; starts and ends with a line break. */
export const EXPORT_STYLESHEET = `
@page { size: A4; margin: 18mm 16mm; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { margin: 0; font-family: "Segoe UI", "Microsoft YaHei", sans-serif; font-size: 11pt; line-height: 1.65; color: #0f172a; background: #fff; }
.export-doc { max-width: 42rem; margin: 0 auto; }
.export-doc h1, .export-doc h2, .export-doc h3 { page-break-after: avoid; break-after: avoid-page; }
.export-doc .md-code-block, .export-doc .md-table-wrap, .export-doc blockquote, .export-doc img { page-break-inside: avoid; break-inside: avoid-page; }
.export-doc .md-code-block { margin: 1em 0; border: 1px solid #e2e8f0; border-radius: 8px; overflow: hidden; background: rgba(15, 23, 42, 0.04); }
.export-doc .md-code-toolbar { padding: 4px 10px; font-size: 9pt; color: #64748b; border-bottom: 1px solid #e2e8f0; background: #f8fafc; }
.export-doc .md-code-scroll { display: flex; }
.export-doc .md-code-gutter { padding: 8px 8px 8px 10px; border-right: 1px solid #e2e8f0; text-align: right; color: #94a3b8; font-family: Consolas, "JetBrains Mono", monospace; font-size: 8.5pt; line-height: 1.55; }
.export-doc .md-code-ln { display: block; }
.export-doc .md-code-pre { margin: 0; flex: 1; padding: 8px 12px; overflow-x: auto; font-family: Consolas, "JetBrains Mono", monospace; font-size: 8.5pt; line-height: 1.55; }
.export-doc .md-code-pre code { background: transparent; }
.export-doc .md-table-wrap { margin: 1em 0; border: 1px solid #cbd5e1; border-radius: 8px; overflow: hidden; }
.export-doc .md-table { border-collapse: collapse; width: 100%; font-size: 10pt; }
.export-doc .md-table th, .export-doc .md-table td { border: 1px solid #cbd5e1; padding: 6px 10px; vertical-align: top; }
.export-doc .md-table th { background: #f1f5f9; font-weight: 600; }
.export-doc code { font-family: Consolas, "JetBrains Mono", monospace; font-size: 0.9em; padding: 0.1em 0.35em; border-radius: 4px; background: rgba(15, 23, 42, 0.06); }
.export-doc .hljs-comment, .export-doc .hljs-quote { color: #6a737d; }
.export-doc .hljs-keyword, .export-doc .hljs-selector-tag { color: #d73a49; }
.export-doc .hljs-string, .export-doc .hljs-title, .export-doc .hljs-section { color: #032f62; }
.export-doc .hljs-number, .export-doc .hljs-literal { color: #005cc5; }
.export-doc img { max-width: 100%; height: auto; }
.export-doc a { color: #2563eb; word-break: break-all; }
.export-doc[data-cn-flush="on"] .md-html-block p { text-indent: 0; }
.export-doc[data-cn-flush="off"] .md-html-block p { text-indent: 2em; }
.export-head { margin-bottom: 1.2em; padding-bottom: 0.75em; border-bottom: 1px solid #e2e8f0; color: #64748b; font-size: 10pt; }
.export-title { margin: 0 0 0.35em; color: #0f172a; font-size: 18pt; }
`;

// The printed document loads images (local files and remote URLs) and nothing else: no
// script, no frame, no plugin, no form, no base that would send relative links elsewhere.
const EXPORT_CSP =
  "default-src 'none'; img-src file: http: https: data:; style-src 'unsafe-inline'; font-src file: data:; " +
  "script-src 'none'; object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'";

function escapeText(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function fileName(path: string): string {
  const separators = pagePaths().name === 'windows' ? /[\\/]/ : /\//;
  const parts = path.split(separators);
  return parts[parts.length - 1] ?? '';
}

/** The file name without its Markdown or text extension; empty when nothing is left. */
function bareName(mdPath: string): string {
  return withoutDocumentExtension(fileName(mdPath));
}

/** The document's title in the PDF: its bare file name, or 文档. */
export function exportTitle(mdPath: string): string {
  return bareName(mdPath) || EXPORT_MESSAGES.untitled;
}

/** The path the save dialog proposes: the document's folder, its bare name, ".pdf". */
export function defaultPdfPath(mdPath: string): string {
  const paths = pagePaths();
  const separator = paths.name === 'windows' ? '\\' : '/';
  const folder = paths.documentFolder(mdPath);
  const joint = folder.endsWith(separator) ? '' : separator;
  return `${folder}${joint}${bareName(mdPath) || EXPORT_MESSAGES.untitledFile}.pdf`;
}

/** The complete document for the printer, lines joined by single line feeds. */
export function composeExportDocument(
  title: string,
  bodyHtml: string,
  sourcePath: string,
  flushParagraph: boolean,
): string {
  const flush = flushParagraph ? 'on' : 'off';
  const safeTitle = escapeText(title);
  return [
    '<!DOCTYPE html>',
    `<html lang="zh-CN" data-cn-flush="${flush}">`,
    '<head>',
    '<meta charset="utf-8">',
    `<meta http-equiv="Content-Security-Policy" content="${EXPORT_CSP}">`,
    '<meta name="viewport" content="width=device-width, initial-scale=1">',
    `<title>${safeTitle}</title>`,
    `<style>${EXPORT_STYLESHEET}${CONSTRUCT_EXPORT_STYLES}</style>`,
    '</head>',
    '<body>',
    `<article class="export-doc" data-cn-flush="${flush}">`,
    '<header class="export-head">',
    `<h1 class="export-title">${safeTitle}</h1>`,
    `<p class="export-source">${escapeText(pagePaths().displayPath(sourcePath))}</p>`,
    '</header>',
    bodyHtml,
    '</article>',
    '</body>',
    '</html>',
  ].join('\n');
}
