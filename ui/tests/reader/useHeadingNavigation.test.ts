// Jumps to a heading of the outline: in the view in front, once the heading is in the page,
// and a later jump wins over one still waiting.
import { afterEach, expect, test, vi } from 'vitest';
import { effectScope, ref } from 'vue';
import type { AnimationFrames } from '@/composables/animationFrames';
import { useHeadingNavigation } from '@/reader/useHeadingNavigation';

const frames: AnimationFrames = { request: () => 0, cancel: () => {} };

function view(ids: string[]): HTMLElement {
  const element = document.createElement('div');
  for (const id of ids) {
    const heading = document.createElement('h2');
    heading.id = id;
    heading.scrollIntoView = vi.fn();
    element.append(heading);
  }
  return element;
}

function setup(frontIds: string[], behindIds: string[] = []) {
  const container = document.createElement('div');
  const behind = view(behindIds);
  const front = view(frontIds);
  container.append(behind, front);
  document.body.append(container);
  let release: (() => void) | null = null;
  const render = ref({
    waitFor: <T>(found: () => T | null) =>
      new Promise<T | null>((resolve) => {
        release = () => resolve(found());
      }),
  });
  const scope = effectScope();
  const navigation = scope.run(() =>
    useHeadingNavigation({
      container: ref(container),
      frontView: ref(front),
      outlineIds: ref(frontIds),
      render: render as never,
      frames,
    }),
  )!;
  return { navigation, front, behind, release: () => release?.(), stop: () => scope.stop() };
}

afterEach(() => {
  document.body.innerHTML = '';
});

const scrolled = (root: HTMLElement, id: string) =>
  vi.mocked((root.querySelector(`[id="${id}"]`) as HTMLElement).scrollIntoView).mock.calls.length;

test('marks and scrolls to a heading of the view in front, not one of a view behind', async () => {
  const { navigation, front, behind } = setup(['intro', 'usage'], ['usage']);
  await navigation.navigate('usage');
  expect(navigation.activeHeading.value).toBe('usage');
  expect([scrolled(front, 'usage'), scrolled(behind, 'usage')]).toEqual([1, 0]);
});

test('waits for a heading not yet in the page; a later jump supersedes it', async () => {
  const { navigation, front, release } = setup(['intro']);
  const waiting = navigation.navigate('late');
  front.append(view(['late']).firstElementChild!);
  const late = front.querySelector('[id="late"]') as HTMLElement;
  await navigation.navigate('intro');
  release();
  await waiting;
  expect(navigation.activeHeading.value).toBe('intro');
  expect([scrolled(front, 'intro'), vi.mocked(late.scrollIntoView).mock.calls.length]).toEqual([1, 0]);
});

test('a heading the render brings later is scrolled to once it is in', async () => {
  const { navigation, front, release } = setup(['intro']);
  const waiting = navigation.navigate('late');
  front.append(view(['late']).firstElementChild!);
  release();
  await waiting;
  expect(scrolled(front, 'late')).toBe(1);
});
