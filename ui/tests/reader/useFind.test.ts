// The find bar's state: opened only over a document, focused again when asked while open,
// closed when the document goes, and told when a document still being mounted will be whole.
import { expect, test } from 'vitest';
import { effectScope, nextTick, ref } from 'vue';
import type { RenderPhase } from '@/markdown/documentRender';
import { useFind } from '@/reader/useFind';

function setup() {
  const hasContent = ref(false);
  const settled = Promise.resolve();
  const render = ref<{ phase: { value: RenderPhase }; whenSettled: () => Promise<void> } | undefined>();
  const find = effectScope().run(() => useFind(hasContent, render as never))!;
  const focused: number[] = [];
  find.bar.value = { focus: () => focused.push(1) };
  return { hasContent, render, settled, find, focused };
}

test('opens over a document only, focuses again while open, and closes when the document goes', async () => {
  const { hasContent, find, focused } = setup();
  find.findInDocument();
  expect(find.open.value).toBe(false);
  hasContent.value = true;
  await nextTick();
  find.findInDocument();
  expect([find.open.value, focused.length]).toEqual([true, 0]);
  find.findInDocument();
  expect(focused.length).toBe(1);
  find.query.value = 'word';
  hasContent.value = false;
  await nextTick();
  expect(find.open.value).toBe(false);
  // A bar opened again shows the last query.
  hasContent.value = true;
  find.findInDocument();
  expect(find.query.value).toBe('word');
});

test('a find waits for the document only while it is being mounted', () => {
  const { render, settled, find } = setup();
  expect(find.documentWhole()).toBeNull();
  render.value = { phase: { value: 'rendering' }, whenSettled: () => settled };
  expect(find.documentWhole()).toBe(settled);
  render.value.phase.value = 'complete';
  expect(find.documentWhole()).toBeNull();
});
