// The root's export operation and the success dialog's state, for App.vue to wire.
import { ref, type InjectionKey, type Ref } from 'vue';
import type { ErrorSink } from '@/errors/errorSink';
import { command } from '@/ipc/commands';
import { dialogs, isDesktopShell } from '@/ipc/shell';
import { documentFolder } from '@/paths/pagePaths';
import { exportActivity, exportBusy, exportPercent } from './exportProgress';
import type { PdfExportServices } from './exportToPdf';
import { EXPORT_MESSAGES } from './messages';

export const hostExportServices: PdfExportServices = {
  isDesktop: isDesktopShell,
  ask: (message, title) => dialogs.ask(message, title),
  chooseOutput: (defaultPath) =>
    dialogs.saveFile({
      title: EXPORT_MESSAGES.saveDialogTitle,
      defaultPath,
      filters: [{ name: EXPORT_MESSAGES.pdfFilterName, extensions: ['pdf'] }],
    }),
  print: (html, outputPath) => command('export_markdown_pdf', { html, outputPath }),
};

export interface ExportPdfOptions {
  activePath: Ref<string>;
  activeText: Ref<string>;
  flushParagraph: Ref<boolean>;
  /** Unset: single line breaks are kept, as in the reader by default. */
  keepLineBreaks?: Ref<boolean>;
  errors: ErrorSink;
  isDesktop(): boolean;
  openPath(path: string): Promise<unknown>;
  services?: PdfExportServices;
}

export function useExportPdf(options: ExportPdfOptions) {
  const services = options.services ?? hostExportServices;
  const successOpen = ref(false);
  const successPath = ref('');

  // The export's code loads on first use; a second request while it loads is the same request.
  let loading = false;

  /** The menu's export: only for an active document with a path and text, one at a time. */
  async function exportPdf(): Promise<void> {
    if (exportBusy.value || loading || options.activePath.value === '' || options.activeText.value === '')
      return;
    try {
      loading = true;
      const { exportToPdf } = await import('./exportToPdf').finally(() => (loading = false));
      const result = await exportToPdf(
        {
          mdPath: options.activePath.value,
          markdown: options.activeText.value,
          flushParagraph: options.flushParagraph.value,
          keepLineBreaks: options.keepLineBreaks?.value ?? true,
        },
        services,
      );
      if (result.status !== 'success') return;
      successPath.value = result.outputPath;
      successOpen.value = true;
    } catch (reason) {
      options.errors.report(reason instanceof Error ? reason.message : reason);
    }
  }

  async function open(path: string): Promise<void> {
    if (!options.isDesktop()) {
      options.errors.show(EXPORT_MESSAGES.openDesktopOnly);
      return;
    }
    try {
      await options.openPath(path);
    } catch (reason) {
      options.errors.report(reason);
    }
  }

  return {
    exportBusy,
    exportPercent,
    exportActivity,
    successOpen,
    successPath,
    exportPdf,
    openPdf: () => open(successPath.value),
    openPdfFolder: () => open(documentFolder(successPath.value)),
    closeSuccess: () => {
      successOpen.value = false;
    },
  };
}

export type PdfExport = ReturnType<typeof useExportPdf>;

export const PDF_EXPORT: InjectionKey<PdfExport> = Symbol('pdf export');
