import { mount } from '@vue/test-utils';
import { expect, test, vi } from 'vitest';
import { defineComponent, h, ref, type Ref } from 'vue';
import type { AnimationFrames } from '@/composables/animationFrames';
import { useScrollSpy } from '@/composables/useScrollSpy';

/** Animation frames the test runs by hand. */
function manualFrames() {
  const pending = new Map<number, () => void>();
  let next = 1;
  const frames: AnimationFrames = {
    request: (callback) => (pending.set(next, callback), next++),
    cancel: (handle) => void pending.delete(handle),
  };
  const runAll = () => {
    const callbacks = [...pending.values()];
    pending.clear();
    callbacks.forEach((callback) => callback());
  };
  return { frames, pending, runAll };
}

/** A scroll container whose headings sit at given distances above its top. */
function scrollContainer(headingTops: Record<string, number>): HTMLElement {
  const container = document.createElement('div');
  Object.defineProperties(container, {
    scrollTop: { value: 0 },
    clientHeight: { value: 100 },
    scrollHeight: { value: 1000, configurable: true },
  });
  container.getBoundingClientRect = () => ({ top: 0 }) as DOMRect;
  for (const [id, top] of Object.entries(headingTops)) {
    const heading = document.createElement('h2');
    heading.id = id;
    heading.getBoundingClientRect = () => ({ top }) as DOMRect;
    container.append(heading);
  }
  return container;
}

function mountSpy(container: Ref<HTMLElement | null>, ids: Ref<readonly string[]>, frames: AnimationFrames) {
  const marks: (string | null)[] = [];
  const wrapper = mount(
    defineComponent({
      setup() {
        useScrollSpy(container, ids, (id) => marks.push(id), { frames });
        return () => h('div');
      },
    }),
  );
  return { wrapper, marks };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

test('runs once on attach, then at most once per frame however many scrolls arrive', async () => {
  const { frames, pending, runAll } = manualFrames();
  const element = scrollContainer({ a: -10, b: 500 });
  const { marks } = mountSpy(ref(element), ref(['a', 'b']), frames);
  await flush();
  expect(marks).toEqual(['a']);

  for (let scroll = 0; scroll < 5; scroll += 1) element.dispatchEvent(new Event('scroll'));
  expect(pending.size).toBe(1);
  element.querySelector('#b')!.getBoundingClientRect = () => ({ top: 20 }) as DOMRect;
  runAll();
  expect(marks).toEqual(['a', 'b']);
  element.dispatchEvent(new Event('scroll'));
  expect(pending.size).toBe(1);
});

test('listens passively; detaches and cancels a pending frame when the owner goes', async () => {
  const { frames, pending } = manualFrames();
  const element = scrollContainer({ a: 0 });
  const added: unknown[] = [];
  const addEventListener = element.addEventListener.bind(element);
  element.addEventListener = (
    type: string,
    listener: EventListenerOrEventListenerObject,
    options?: unknown,
  ) => {
    added.push([type, options]);
    addEventListener(type, listener, options as AddEventListenerOptions);
  };
  const { wrapper } = mountSpy(ref(element), ref(['a']), frames);
  await flush();
  expect(added).toEqual([['scroll', { passive: true }]]);

  element.dispatchEvent(new Event('scroll'));
  expect(pending.size).toBe(1);
  wrapper.unmount();
  expect(pending.size).toBe(0);
  element.dispatchEvent(new Event('scroll'));
  expect(pending.size).toBe(0);
});

test('a new container or new ids re-run the spy; no ids or no container mark nothing', async () => {
  const { frames, pending } = manualFrames();
  const first = scrollContainer({ a: 0 });
  const second = scrollContainer({ a: -50, b: -20 });
  const container = ref<HTMLElement | null>(first);
  const ids = ref<readonly string[]>(['a']);
  const { marks } = mountSpy(container, ids, frames);
  await flush();

  container.value = second;
  await flush();
  ids.value = ['a', 'b'];
  await flush();
  ids.value = [];
  await flush();
  container.value = null;
  await flush();
  expect(marks).toEqual(['a', 'a', 'b', null, null]);

  first.dispatchEvent(new Event('scroll'));
  second.dispatchEvent(new Event('scroll'));
  expect(pending.size).toBe(0);
});

test('a change of the headings’ size re-runs the spy at the next frame, until the owner goes', async () => {
  const observed: Element[] = [];
  let notify: () => void = () => undefined;
  class FakeResizeObserver {
    constructor(callback: () => void) {
      notify = callback;
    }
    observe(element: Element) {
      observed.push(element);
    }
    disconnect() {
      observed.length = 0;
    }
  }
  vi.stubGlobal('ResizeObserver', FakeResizeObserver);
  try {
    const { frames, pending, runAll } = manualFrames();
    // Formulas not yet typeset: the text fits the window, so the end rule marks the last one.
    const element = scrollContainer({ a: 0, b: 60 });
    Object.defineProperty(element, 'scrollHeight', { value: 100, configurable: true });
    const { wrapper, marks } = mountSpy(ref(element), ref(['a', 'b']), frames);
    await flush();
    expect(observed).toEqual([element]);
    expect(marks).toEqual(['b']);

    Object.defineProperty(element, 'scrollHeight', { value: 2000, configurable: true });
    element.querySelector('#b')!.getBoundingClientRect = () => ({ top: 900 }) as DOMRect;
    notify();
    notify();
    expect(pending.size).toBe(1);
    runAll();
    expect(marks).toEqual(['b', 'a']);

    wrapper.unmount();
    expect(observed).toEqual([]);
  } finally {
    vi.unstubAllGlobals();
  }
});
