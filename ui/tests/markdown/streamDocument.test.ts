// The streaming renderer hands over, batch by batch, what the whole document collected at once holds.
import { describe, expect, test } from 'vitest';
import features from '../fixtures/features.md?raw';
import { generatedDocument } from '../fixtures/generatedDocument';
import { finishBlocks, type OpenRun } from '@/markdown/finishBlocks';
import { extractOutline } from '@/markdown/wholeDocument';
import type { RenderBatch } from '@/markdown/rawBlock';
import type { RenderBlock } from '@/markdown/renderBlock';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { createEngine } from '@/markdown/engine';
import { streamDocumentBlocks } from '@/markdown/streamDocument';
import { parse } from './readerMarkup';

const DOC = '/home/u/docs/long.md';

function batchesOf(markdown: string): RenderBatch[] {
  const batches: RenderBatch[] = [];
  streamDocumentBlocks(markdown, (batch) => batches.push(batch));
  return batches;
}

/** The blocks the page ends with: finished batch by batch, continuations joined in. */
// Markup is compared as the page shows it: markup the worker vouched for is shown as written,
// the rest as the sanitiser writes it out, and the two spell the same elements differently.
function shownMarkup(html: string): string {
  return parse(html).innerHTML;
}

/** Blocks as the page shows them, each run's pieces joined. */
function shownBlocks(blocks: readonly RenderBlock[]): RenderBlock[] {
  return blocks.map((block) => {
    if (block.kind === 'html') {
      const pieces = block.continuation?.pieces.value ?? [];
      return { kind: 'html', html: [block.html, ...pieces].map(shownMarkup).join('') };
    }
    if (block.kind === 'table') {
      return { ...block, rows: block.rows.map((row) => ({ ...row, cells: row.cells.map(shownMarkup) })) };
    }
    return block;
  });
}

function finishedBlocks(batches: readonly RenderBatch[]): RenderBlock[] {
  const run: OpenRun = { block: null };
  return shownBlocks(batches.flatMap((batch) => finishBlocks(batch.blocks, DOC, run)));
}

// The whole-program tests compare a 1 MB document in the real web view; here a smaller one
// keeps the suite quick while still spanning many batches.
describe('a generated document of about 150 KB', () => {
  const source = generatedDocument(150_000);
  const batches = batchesOf(source);

  test('comes in many batches, the first about a screen, progress rising to the end', () => {
    expect(batches.length).toBeGreaterThan(2);
    expect(batches[0]!.progress).toBeLessThan(0.1);
    expect(batches.map((batch) => batch.done)).toEqual(batches.map((_, i) => i === batches.length - 1));
    const progress = batches.map((batch) => batch.progress);
    expect(progress).toEqual([...progress].sort((a, b) => a - b));
    expect(progress.at(-1)).toBe(1);
  });

  test('ends with the blocks and outline of the whole document at once', { timeout: 60_000 }, () => {
    expect(finishedBlocks(batches)).toEqual(shownBlocks(renderDocumentBlocks(source, DOC)));
    expect(batches.flatMap((batch) => batch.outline)).toEqual(extractOutline(source));
  });
});

describe('hand-over', () => {
  const prose = (count: number) =>
    Array.from({ length: count }, (_, i) => `段落 ${i}，**粗体**。`).join('\n\n');

  // The links a single render of the whole text gives, in order, against those handed over.
  const hrefs = (html: string) => [...html.matchAll(/<a href="([^"]*)"/g)].map((match) => match[1]);
  const handedHtml = (batches: readonly RenderBatch[]) =>
    batches
      .flatMap((batch) => batch.blocks)
      .map((block) => (block.kind === 'html' ? block.html : ''))
      .join('');

  test.each([
    [
      'defined below their use',
      `[a] and [b][] are used here.\n\n${prose(8000)}\n\n[a]: https://example.org/a\n[b]: /b`,
    ],
    [
      'defined above, in a quote and a list',
      `> [a]: https://example.org/a\n\n- [b]: /b\n\n${prose(8000)}\n\n[a] then [b]\n`,
    ],
    [
      'defined in the middle, used on both sides',
      `[a]\n\n${prose(4000)}\n\n[a]: /mid\n\n${prose(4000)}\n\n[a]`,
    ],
  ])(
    'a long text with link references %s is handed over in batches, every reference resolved',
    (_name, markdown) => {
      const batches = batchesOf(markdown);
      expect(batches.length).toBeGreaterThan(1);
      expect(batches[0]!.blocks.length).toBeGreaterThan(0);
      expect(batches[0]!.progress).toBeLessThan(0.1);
      expect(hrefs(handedHtml(batches))).toEqual(hrefs(createEngine().render(markdown)));
      expect(hrefs(handedHtml(batches)).length).toBeGreaterThan(1);
    },
  );

  test.each([
    ['at the end', `Note[^n] here.\n\n${prose(8000)}\n\n[^n]: The note, [a link][r].\n\n[r]: /r\n`, true],
    [
      'in a list item',
      `- item[^n]\n\n  [^n]: The note.\n\n${prose(8000)}\n\n[^m]: Another.\n\nLast[^m].`,
      true,
    ],
    ['that refer to a note', `Note[^n] here.\n\n${prose(8000)}\n\n[^n]: See[^m].\n[^m]: The other.\n`, false],
  ])(
    'a long text with footnote definitions %s keeps the notes whole, at the end',
    (_name, markdown, batched) => {
      const batches = batchesOf(markdown);
      expect(batches.length > 1).toBe(batched);
      const whole = createEngine().render(markdown);
      const html = handedHtml(batches);
      const notes = (text: string) => text.slice(text.indexOf('<section class="footnotes">'));
      expect(notes(html)).toEqual(notes(whole));
      expect(notes(html)).toContain('footnote-item');
      expect(hrefs(html)).toEqual(hrefs(whole));
    },
  );

  test.each([
    ['only the engine’s markup', prose(4000), true],
    ['raw HTML at the start', `<section>\n\n${prose(4000)}`, false],
    [
      'raw HTML that closes what it opens',
      `<a id="top"></a>\n\n<p align="center"><b>说明</b></p>\n\n${prose(4000)}`,
      true,
    ],
  ])('a long run of %s is cut into pieces only if it is plain', (_name, markdown, cut) => {
    const html = batchesOf(markdown).flatMap((batch) =>
      batch.blocks.filter((block) => block.kind === 'html'),
    );
    expect(html.length > 1).toBe(cut);
    html.forEach((block, index) => {
      if (block.kind !== 'html') return;
      expect(block.continues).toBe(index > 0);
      expect(block.unfinished).toBe(index < html.length - 1);
    });
  });

  test('code blocks come highlighted, as the reader would highlight them', () => {
    const code = batchesOf(features)
      .flatMap((batch) => batch.blocks)
      .filter((block) => block.kind === 'code');
    expect(code.map((block) => block.kind === 'code' && block.lang)).toEqual(['python', 'sh', 'go', 'json']);
    expect(code[0]!.kind === 'code' && code[0]!.highlighted).toContain('hljs-keyword');
  });
});

// The shape of long changelogs and release notes: anchors and tables in raw HTML between
// every section, with a block held open now and then.
describe('a long document with raw HTML between its sections', () => {
  const section = (i: number) =>
    `<a id="v${i}"></a>\n\n## 版本 ${i} <small>(2024-01-${(i % 28) + 1})</small>\n\n` +
    (i % 5 === 0 ? '<details>\n<summary>更多</summary>\n\n' : '') +
    `- 修复了一个问题 [#${i}](https://example.org/${i}) <!-- 备注 -->\n- 第二项 <kbd>Ctrl</kbd>\n\n` +
    (i % 5 === 0 ? '</details>\n\n' : '') +
    (i % 7 === 0 ? '<table><tr><td>a</td><td>b</td></tr></table>\n\n' : '') +
    (i % 11 === 3 ? '<div>\n\n左开的块\n\n' : '') +
    (i % 11 === 4 ? '</div>\n\n' : '');
  const source = Array.from({ length: 1500 }, (_, i) => section(i)).join('');
  const batches = batchesOf(source);

  test('is handed over in pieces from its first screen on', () => {
    expect(batches.length).toBeGreaterThan(2);
    const firstShown = batches.find((batch) => batch.blocks.length > 0)!;
    expect(firstShown.progress).toBeLessThan(0.1);
    expect(
      batches.filter((batch) => batch.blocks.some((block) => block.kind === 'html' && !block.plain)).length,
    ).toBeGreaterThan(2);
  });

  test('ends with the blocks of the whole document at once', { timeout: 60_000 }, () => {
    expect(finishedBlocks(batches)).toEqual(shownBlocks(renderDocumentBlocks(source, DOC)));
  });
});

describe('runs the sanitiser empties', () => {
  test.each([
    ['a fence ending a block quote', '> quoted\n>\n> ```\n> x\n> ```\n'],
    ['a fence ending a list', '- one\n  ```\n  x\n  ```\n'],
  ])('%s leaves no empty html block behind', (_name, markdown) => {
    const blocks = finishedBlocks(batchesOf(markdown));
    expect(blocks.map((block) => block.kind)).toEqual(['html', 'code']);
  });
});
