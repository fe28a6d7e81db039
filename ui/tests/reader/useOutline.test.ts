// The outline of the document in front, and the panel's place kept while a new document's
// first screen is still to come.
import { describe, expect, it } from 'vitest';
import { effectScope, nextTick, ref, shallowRef, type ShallowRef } from 'vue';
import type { RenderPhase } from '@/markdown/documentRender';
import type { TocEntry } from '@/markdown/outline';
import { useOutline } from '@/reader/useOutline';

function fakeRender(headings: string[] = [], phase: RenderPhase = 'rendering', slices = 0) {
  return {
    outline: shallowRef<readonly TocEntry[]>(headings.map((id) => ({ id, text: id, level: 2 }) as TocEntry)),
    phase: ref<RenderPhase>(phase),
    slices: shallowRef(Array.from({ length: slices }, (_, i) => ({ id: i, blocks: [] }))),
  };
}
type Fake = ReturnType<typeof fakeRender>;

function outlineOf(render: ShallowRef<Fake | undefined>, shown = ref(true)) {
  const scope = effectScope();
  const outline = scope.run(() => useOutline(render as never, shown))!;
  return { ...outline, shown, stop: () => scope.stop() };
}

describe('the outline', () => {
  it('is the headings of the render in front, and nothing while no document is shown', () => {
    const render = shallowRef<Fake | undefined>(fakeRender(['a', 'b'], 'complete', 1));
    const { outline, outlineIds, hasOutline, shown } = outlineOf(render);
    expect(outlineIds.value).toEqual(['a', 'b']);
    expect(hasOutline.value).toBe(true);
    shown.value = false;
    expect(outline.value).toEqual([]);
    expect(hasOutline.value).toBe(false);
  });

  it.each([
    ['a document with headings was shown', ['a'], true],
    ['the document before had none', [], false],
  ])('keeps the panel while the next first screen is awaited when %s', async (_case, before, held) => {
    const render = shallowRef<Fake | undefined>(fakeRender(before, 'complete', 1));
    const { hasOutline, outline } = outlineOf(render);
    // The next tab's view has not told its render yet, then renders without a slice in.
    render.value = undefined;
    await nextTick();
    expect(hasOutline.value).toBe(held);
    const next = fakeRender();
    render.value = next;
    await nextTick();
    expect([hasOutline.value, outline.value]).toEqual([held, []]);
    // Its first screen is in and it has no headings: the panel goes.
    next.slices.value = [{ id: 0, blocks: [] }];
    next.phase.value = 'complete';
    await nextTick();
    expect(hasOutline.value).toBe(false);
  });

  it('a first screen still awaited with headings found holds the panel for the next document', async () => {
    const first = fakeRender();
    const render = shallowRef<Fake | undefined>(first);
    const { hasOutline } = outlineOf(render);
    expect(hasOutline.value).toBe(false);
    first.outline.value = [{ id: 'x', text: 'x', level: 1 } as TocEntry];
    await nextTick();
    expect(hasOutline.value).toBe(true);
    render.value = fakeRender();
    await nextTick();
    expect(hasOutline.value).toBe(true);
  });
});
