import { afterEach, describe, expect, test, vi } from 'vitest';
import { watch } from 'vue';
import { exportActivity, exportBusy, exportPercent, animateExportPercent } from '@/export/exportProgress';
import {
  exportBody,
  ExportError,
  exportToPdf,
  SIZE_WARNING_BYTES,
  type PdfExportServices,
} from '@/export/exportToPdf';

function fakeServices(overrides: Partial<PdfExportServices> = {}) {
  const calls = {
    asked: [] as [string, string][],
    proposed: [] as string[],
    printed: [] as [string, string][],
    waits: [] as number[],
  };
  const services: PdfExportServices = {
    isDesktop: () => true,
    ask: async (message, title) => {
      calls.asked.push([message, title]);
      return true;
    },
    chooseOutput: async (path) => {
      calls.proposed.push(path);
      return '/out/doc.pdf';
    },
    print: async (html, outputPath) => {
      calls.printed.push([html, outputPath]);
      return null;
    },
    sleep: async (ms) => {
      calls.waits.push(ms);
    },
    ...overrides,
  };
  return { services, calls };
}

const request = { mdPath: '/notes/doc.md', markdown: '# 标题\n\n正文', flushParagraph: false };

function recordPercents(): number[] {
  const seen: number[] = [];
  const stop = watch(exportPercent, (value) => value !== null && seen.push(value), { flush: 'sync' });
  afterEach(stop);
  return seen;
}

describe('refusals before anything is asked', () => {
  test.each([
    ['outside the desktop shell', { ...request }, false, '请在 Lorvane 桌面版中导出 PDF'],
    ['without a path', { ...request, mdPath: '  ' }, true, '请先打开要导出的 Markdown 文件'],
    ['with white space only', { ...request, markdown: ' \n\t\u3000' }, true, '当前文档没有内容'],
  ])('%s', async (_, req, desktop, message) => {
    const { services, calls } = fakeServices({ isDesktop: () => desktop });
    await expect(exportToPdf(req, services)).rejects.toEqual(new ExportError(message));
    expect(calls.proposed).toEqual([]);
    expect(exportBusy.value).toBe(false);
  });
});

describe('the size warning', () => {
  // Counted in UTF-8 bytes: 699,050 CJK letters are 2,097,150 bytes.
  const cjk = '中'.repeat(699050);

  test('a document one byte under the threshold goes straight to the save dialog', async () => {
    const { services, calls } = fakeServices({
      chooseOutput: async (path) => (calls.proposed.push(path), null),
    });
    const markdown = `${cjk}a`;
    expect(new TextEncoder().encode(markdown).length).toBe(SIZE_WARNING_BYTES - 1);
    expect(await exportToPdf({ ...request, markdown }, services)).toEqual({ status: 'cancelled' });
    expect(calls.asked).toEqual([]);
    expect(calls.proposed).toEqual(['/notes/doc.pdf']);
  });

  test.each([true, false])('at the threshold it asks first (answer %s)', async (answer) => {
    const { services, calls } = fakeServices({
      ask: async (message, title) => {
        calls.asked.push([message, title]);
        return answer;
      },
      chooseOutput: async (path) => (calls.proposed.push(path), null),
    });
    const markdown = `${cjk}ab`;
    const result = await exportToPdf({ ...request, markdown }, services);
    expect(calls.asked).toEqual([['当前文档约 2.0 MB，导出可能较慢并占用较多内存。是否继续？', '导出 PDF']]);
    expect(result.status).toBe('cancelled');
    expect(calls.proposed).toEqual(answer ? ['/notes/doc.pdf'] : []);
    expect(calls.printed).toEqual([]);
  });
});

test('a cancelled save dialog ends the export with no progress shown', async () => {
  const percents = recordPercents();
  const { services, calls } = fakeServices({
    chooseOutput: async (path) => (calls.proposed.push(path), null),
  });
  expect(await exportToPdf(request, services)).toEqual({ status: 'cancelled' });
  expect(calls.proposed).toEqual(['/notes/doc.pdf']);
  expect(percents).toEqual([]);
  expect(exportBusy.value).toBe(false);
});

test('an export paces its progress, prints the composed document and clears the state', async () => {
  const percents = recordPercents();
  let busyWhilePrinting = false;
  let labelWhilePrinting = '';
  const { services, calls } = fakeServices({
    print: async (html, outputPath) => {
      calls.printed.push([html, outputPath]);
      busyWhilePrinting = exportBusy.value;
      labelWhilePrinting = exportActivity.value;
      return null;
    },
  });
  expect(await exportToPdf(request, services)).toEqual({ status: 'success', outputPath: '/out/doc.pdf' });
  expect(percents).toEqual([0, 12, 38, 48, 57, 62, 67, 73, 78, 83, 88, 100]);
  expect(calls.waits[0]).toBe(16);
  expect(calls.waits.slice(1, 8).every((ms) => Math.abs(ms - 800 / 7) < 1e-9)).toBe(true);
  expect(calls.waits.at(-1)).toBe(200);
  expect(busyWhilePrinting).toBe(true);
  expect(labelWhilePrinting).toMatch(/^正在导出 PDF \d+%$/);
  const [html, outputPath] = calls.printed[0]!;
  expect(outputPath).toBe('/out/doc.pdf');
  expect(html).toContain('<title>doc</title>');
  expect(html).toContain('<p class="export-source">/notes/doc.md</p>');
  expect(html).toContain('data-cn-flush="off"');
  expect(html).toMatch(/<h1 id="[^"]*">标题<\/h1>/);
  expect(exportBusy.value).toBe(false);
  expect(exportPercent.value).toBeNull();
  expect(exportActivity.value).toBe('');
});

test("a host failure rejects with the host's message and clears the state", async () => {
  const { services } = fakeServices({ print: () => Promise.reject(new Error('生成的 PDF 文件无效')) });
  await expect(exportToPdf(request, services)).rejects.toThrow('生成的 PDF 文件无效');
  expect(exportBusy.value).toBe(false);
  expect(exportPercent.value).toBeNull();
});

test.each([
  [52, 88, 800, [57, 62, 67, 73, 78, 83, 88]],
  [0, 100, 100, [25, 50, 75, 100]],
])('from %d to %d over %d ms', async (from, to, ms, expected) => {
  const percents = recordPercents();
  const wait = vi.fn(async () => {});
  await animateExportPercent(from, to, ms, wait);
  expect(percents).toEqual(expected);
  expect(wait).toHaveBeenCalledTimes(expected.length);
  exportPercent.value = null;
});

test.each([
  [undefined, '<p>第一行<br>\n第二行 one<br>\ntwo</p>'],
  [true, '<p>第一行<br>\n第二行 one<br>\ntwo</p>'],
  [false, '<p>第一行第二行 one\ntwo</p>'],
])('the body keeps single line breaks when asked (%s), as the reader does', (keepLineBreaks, paragraph) => {
  const body = exportBody({
    mdPath: '/d/a.md',
    markdown: '第一行\n第二行 one\ntwo',
    flushParagraph: false,
    keepLineBreaks,
  });
  expect(body).toContain(paragraph);
});
