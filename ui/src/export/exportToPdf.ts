// The export of the active document: checks, the size warning, the save dialog, the body
// rendered again in its string form, the composed document, and the host's printing, with
// the status bar's progress driven along the way.
import { rewriteImageSources } from '@/markdown/imageSources';
import { renderBlocksToHtml } from '@/markdown/renderBlocksToHtml';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { drawDiagramsHtml } from '@/markdown/drawDiagrams';
import { typesetMathHtml } from '@/markdown/typesetMath';
import { composeExportDocument, defaultPdfPath, exportTitle } from './exportDocument';
import {
  animateExportPercent,
  exportBusy,
  exportPercent,
  setExportPercent,
  sleep,
  type Sleep,
} from './exportProgress';
import { EXPORT_MESSAGES, sizeWarningText } from './messages';

export interface PdfExportRequest {
  mdPath: string;
  markdown: string;
  flushParagraph: boolean;
  /** Whether single line breaks are kept; unset, they are. */
  keepLineBreaks?: boolean;
}

export type PdfExportResult = { status: 'success'; outputPath: string } | { status: 'cancelled' };

/** What the export needs from outside the page; tests hand their own. */
export interface PdfExportServices {
  isDesktop(): boolean;
  /** A Yes/No warning; true for Yes. */
  ask(message: string, title: string): Promise<boolean>;
  /** The save dialog; null when cancelled. */
  chooseOutput(defaultPath: string): Promise<string | null>;
  /** The host's printing; rejects with the host's message. */
  print(html: string, outputPath: string): Promise<unknown>;
  sleep?: Sleep;
}

/** Documents of this many UTF-8 bytes or more ask before they are exported. */
export const SIZE_WARNING_BYTES = 2097152;

export class ExportError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'ExportError';
  }
}

function utf8Length(text: string): number {
  return new TextEncoder().encode(text).length;
}

/** The body in its string form, local images as file URLs for the printing browser. */
export function exportBody(request: PdfExportRequest): string {
  return rewriteImageSources(
    renderBlocksToHtml(
      renderDocumentBlocks(request.markdown, undefined, { keepLineBreaks: request.keepLineBreaks ?? true }),
    ),
    request.mdPath,
    'export',
  );
}

/** The whole HTML document handed to the printer. */
export function exportHtml(request: PdfExportRequest): string {
  return composeExportDocument(
    exportTitle(request.mdPath),
    exportBody(request),
    request.mdPath,
    request.flushParagraph,
  );
}

export async function exportToPdf(
  request: PdfExportRequest,
  services: PdfExportServices,
): Promise<PdfExportResult> {
  const wait = services.sleep ?? sleep;
  if (!services.isDesktop()) throw new ExportError(EXPORT_MESSAGES.desktopOnly);
  if (request.mdPath.trim() === '') throw new ExportError(EXPORT_MESSAGES.openDocumentFirst);
  if (request.markdown.trim() === '') throw new ExportError(EXPORT_MESSAGES.documentEmpty);

  const bytes = utf8Length(request.markdown);
  if (bytes >= SIZE_WARNING_BYTES) {
    const goOn = await services.ask(sizeWarningText(bytes), EXPORT_MESSAGES.sizeWarningTitle);
    if (!goOn) return { status: 'cancelled' };
  }
  const outputPath = await services.chooseOutput(defaultPdfPath(request.mdPath));
  if (outputPath === null) return { status: 'cancelled' };

  exportBusy.value = true;
  try {
    setExportPercent(0);
    setExportPercent(12);
    await wait(16);
    // After the wait, so the bar is painted before the rendering holds the page's one thread.
    const body = await drawDiagramsHtml(await typesetMathHtml(exportBody(request)));
    setExportPercent(38);
    const html = composeExportDocument(
      exportTitle(request.mdPath),
      body,
      request.mdPath,
      request.flushParagraph,
    );
    setExportPercent(48);
    const animation = animateExportPercent(52, 88, 800, wait);
    try {
      await services.print(html, outputPath);
    } finally {
      await animation;
    }
    setExportPercent(100);
    await wait(200);
    return { status: 'success', outputPath };
  } finally {
    exportBusy.value = false;
    exportPercent.value = null;
  }
}
