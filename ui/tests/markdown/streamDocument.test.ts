// The streaming renderer hands over, batch by batch, what the whole document collected at once holds.
import { describe, expect, test } from 'vitest';
import features from '../fixtures/features.md?raw';
import { generatedDocument } from '../fixtures/generatedDocument';
import { finishBlocks, type OpenRun } from '@/markdown/finishBlocks';
import { extractOutline } from '@/markdown/wholeDocument';
import type { RenderBatch } from '@/markdown/rawBlock';
import type { RenderBlock } from '@/markdown/renderBlock';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { streamDocumentBlocks } from '@/markdown/streamDocument';

const DOC = '/home/u/docs/long.md';

function batchesOf(markdown: string): RenderBatch[] {
  const batches: RenderBatch[] = [];
  streamDocumentBlocks(markdown, (batch) => batches.push(batch));
  return batches;
}

/** The blocks the page ends with: finished batch by batch, continuations joined in. */
function finishedBlocks(batches: readonly RenderBatch[]): RenderBlock[] {
  const run: OpenRun = { block: null };
  const blocks = batches.flatMap((batch) => finishBlocks(batch.blocks, DOC, run));
  return blocks.map((block) => {
    if (block.kind === 'html') {
      return { kind: 'html', html: block.html + (block.continuation?.pieces.value.join('') ?? '') };
    }
    return block;
  });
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
    expect(finishedBlocks(batches)).toEqual(renderDocumentBlocks(source, DOC));
    expect(batches.flatMap((batch) => batch.outline)).toEqual(extractOutline(source));
  });
});

describe('hand-over', () => {
  const prose = (count: number) =>
    Array.from({ length: count }, (_, i) => `段落 ${i}，**粗体**。`).join('\n\n');

  test('a text that may define link references is handed over whole, at the end', () => {
    const batches = batchesOf(`[a] is used here.\n\n${prose(4000)}\n\n[a]: https://example.org\n`);
    expect(batches).toHaveLength(1);
    expect(batches[0]!.done).toBe(true);
    const first = batches[0]!.blocks[0]!;
    expect(first.kind === 'html' && first.html).toContain('<a href="https://example.org">a</a>');
  });

  test.each([
    ['only the engine’s markup', prose(4000), true],
    ['raw HTML at the start', `<section>\n\n${prose(4000)}`, false],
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

describe('runs the sanitiser empties', () => {
  test.each([
    ['a fence ending a block quote', '> quoted\n>\n> ```\n> x\n> ```\n'],
    ['a fence ending a list', '- one\n  ```\n  x\n  ```\n'],
  ])('%s leaves no empty html block behind', (_name, markdown) => {
    const blocks = finishedBlocks(batchesOf(markdown));
    expect(blocks.map((block) => block.kind)).toEqual(['html', 'code']);
  });
});
