import { describe, expect, test } from 'vitest';
import { recordingSink } from '../errors/recordingSink';
import { ref } from 'vue';
import { exportBusy } from '@/export/exportProgress';
import type { PdfExportServices } from '@/export/exportToPdf';
import { useExportPdf } from '@/export/useExportPdf';

function setup(options: { desktop?: boolean; print?: PdfExportServices['print']; openFails?: boolean } = {}) {
  const errors: string[] = [];
  const opened: string[] = [];
  const printed: string[] = [];
  const services: PdfExportServices = {
    isDesktop: () => options.desktop ?? true,
    ask: async () => true,
    chooseOutput: async () => '/out/文档 1.pdf',
    print: options.print ?? (async (_html, path) => (printed.push(path), null)),
    sleep: async () => {},
  };
  const pdf = useExportPdf({
    activePath: ref('/notes/doc.md'),
    activeText: ref('正文'),
    flushParagraph: ref(true),
    errors: recordingSink((message) => errors.push(message)),
    isDesktop: () => options.desktop ?? true,
    openPath: async (path) => {
      if (options.openFails) throw '打开失败: no handler';
      opened.push(path);
      return null;
    },
    services,
  });
  return { pdf, errors, opened, printed };
}

describe('the root operation', () => {
  test('a successful export opens the dialog whose actions open the file and its folder', async () => {
    const { pdf, errors, opened, printed } = setup();
    await pdf.exportPdf();
    expect(printed).toEqual(['/out/文档 1.pdf']);
    expect(pdf.successOpen.value).toBe(true);
    expect(pdf.successPath.value).toBe('/out/文档 1.pdf');
    await pdf.openPdf();
    await pdf.openPdfFolder();
    expect(opened).toEqual(['/out/文档 1.pdf', '/out']);
    expect(pdf.successOpen.value).toBe(true);
    pdf.closeSuccess();
    expect(pdf.successOpen.value).toBe(false);
    expect(errors).toEqual([]);
  });

  test("a failure goes to the error line as the host's text and opens no dialog", async () => {
    const { pdf, errors } = setup({ print: () => Promise.reject(new Error('PDF 导出失败（退出码 21）')) });
    await pdf.exportPdf();
    expect(errors).toEqual(['PDF 导出失败（退出码 21）']);
    expect(pdf.successOpen.value).toBe(false);
  });

  test('a request while an export runs is ignored', async () => {
    let finish: () => void = () => {};
    const printed: string[] = [];
    const { pdf } = setup({
      print: (_html, path) => {
        printed.push(path);
        return new Promise((resolve) => (finish = () => resolve(null)));
      },
    });
    const first = pdf.exportPdf();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(exportBusy.value).toBe(true);
    await pdf.exportPdf();
    finish();
    await first;
    expect(printed).toHaveLength(1);
  });

  test('outside the desktop shell the export and the open actions say so', async () => {
    const { pdf, errors } = setup({ desktop: false });
    await pdf.exportPdf();
    await pdf.openPdf();
    expect(errors).toEqual(['请在 Lorvane 桌面版中导出 PDF', '仅桌面版支持在资源管理器中打开。']);
  });

  test('a failing open is shown in the error line', async () => {
    const { pdf, errors } = setup({ openFails: true });
    await pdf.exportPdf();
    await pdf.openPdfFolder();
    expect(errors).toEqual(['打开失败: no handler']);
  });
});
