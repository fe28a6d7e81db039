// A document render: blocks reach the page in slices, waits resolve once their target is in,
// and a cancelled render stops where it is.
import { flushPromises } from '@vue/test-utils';
import { expect, test } from 'vitest';
import { generatedDocument } from '../fixtures/generatedDocument';
import { startDocumentRender } from '@/markdown/documentRender';
import { holdTurn } from '@/markdown/frameTurns';
import type { RenderBlock } from '@/markdown/renderBlock';

const DOC = '/home/u/docs/long.md';
const source = generatedDocument(120_000);
const lastWords = '## The very end\n\nfinal words';

function mountedHtml(slices: readonly { blocks: readonly RenderBlock[] }[]): string {
  return slices
    .flatMap((slice) => slice.blocks)
    .map((block) =>
      block.kind === 'html' ? block.html + (block.continuation?.pieces.value.join('') ?? '') : '',
    )
    .join('');
}

test('a wait for the last heading resolves once the slice holding it is in', async () => {
  const render = startDocumentRender(`${source}\n\n${lastWords}\n`, DOC);
  const seenAtResolve: number[] = [];
  const found = await render.waitFor(() => {
    const html = mountedHtml(render.slices.value);
    return html.includes('id="the-very-end"')
      ? (seenAtResolve.push(render.slices.value.length), 'found')
      : null;
  });
  expect(found).toBe('found');
  expect(seenAtResolve[0]).toBeGreaterThan(1);
  await render.whenSettled();
  expect(render.phase.value).toBe('complete');
  expect(render.progress.value).toBe(1);
  expect(render.outline.value.at(-1)).toMatchObject({ text: 'The very end', id: 'the-very-end' });
});

test('a cancelled render mounts nothing more and ends its waits with nothing', async () => {
  const render = startDocumentRender(`${source}\n\n${lastWords}\n`, DOC);
  const waiting = render.waitFor(() =>
    mountedHtml(render.slices.value).includes('the-very-end') ? true : null,
  );
  await flushPromises();
  render.cancel();
  const slicesAtCancel = render.slices.value.length;
  expect(await waiting).toBeNull();
  await new Promise((resolve) => setTimeout(resolve, 100));
  expect(render.phase.value).toBe('cancelled');
  expect(render.slices.value.length).toBe(slicesAtCancel);
});

test('a wait on a finished render answers at once', async () => {
  const render = startDocumentRender('# A', DOC);
  await render.whenSettled();
  expect(await render.waitFor(() => 'now')).toBe('now');
  expect(await render.waitFor(() => null)).toBeNull();
});

test('while a drawing holds the turn, only the first screen is mounted; the rest follows', async () => {
  let release!: () => void;
  const held = holdTurn(() => new Promise<void>((resolve) => (release = resolve)));
  const render = startDocumentRender(`${source}\n\n${lastWords}\n`, DOC);
  await render.waitFor(() => (render.slices.value.length > 0 ? true : null));
  await new Promise((resolve) => setTimeout(resolve, 300));
  expect(render.slices.value).toHaveLength(1);
  expect(render.phase.value).toBe('rendering');
  // The source is all read by now, but the page holds only its first screen.
  expect(render.progress.value).toBeGreaterThan(0);
  expect(render.progress.value).toBeLessThan(0.6);
  release();
  await held;
  await render.whenSettled();
  expect(render.phase.value).toBe('complete');
  expect(mountedHtml(render.slices.value)).toContain('id="the-very-end"');
});
