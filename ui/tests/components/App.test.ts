// The first page with a stand-in host: it opens the launch document in the reader with its
// outline and find bar, and shows the host's message when reading fails.
import { flushPromises, mount } from '@vue/test-utils';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import features from '../fixtures/features.md?raw';

const host = vi.hoisted(() => {
  const state = {
    commands: [] as { name: string; args: unknown }[],
    answer: (name: string, _args: unknown): Promise<unknown> => Promise.reject(new Error(`unexpected ${name}`)),
  };
  Object.assign(window, {
    webkit: {
      messageHandlers: {
        lorvane: {
          postMessage: (message: { kind: string; name: string; args: unknown }) => {
            if (message.kind !== 'command') return Promise.resolve(null);
            state.commands.push({ name: message.name, args: message.args });
            return state.answer(message.name, message.args);
          },
        },
      },
    },
    __lorvaneHost: { platform: 'linux' },
  });
  return state;
});

import App from '@/App.vue';

const DOC = '/home/u/docs/features.md';

function answerWith(launch: string | null, read: () => Promise<unknown>): void {
  host.answer = (name) => {
    if (name === 'take_launch_file') return Promise.resolve(launch);
    if (name === 'read_text_file') return read();
    return Promise.reject(new Error(`unexpected ${name}`));
  };
}

beforeEach(() => {
  host.commands.length = 0;
});

afterEach(() => {
  document.body.innerHTML = '';
});

test('opens the launch document in the reader with its outline on the right', async () => {
  answerWith(DOC, () => Promise.resolve({ path: DOC, encoding: 'UTF-8', content: features }));
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();

  expect(host.commands).toEqual([
    { name: 'take_launch_file', args: {} },
    { name: 'read_text_file', args: { path: DOC } },
  ]);
  expect(wrapper.find('[data-drag-region]').exists()).toBe(true);
  expect(wrapper.find('.error-line').exists()).toBe(false);
  const body = wrapper.get('.first-page-body');
  expect([...body.element.children].map((child) => child.className)).toEqual(['reader-scroll', 'outline-panel']);
  expect(wrapper.find('.reader-scroll > main.reader-page > article.markdown-reader').exists()).toBe(true);
  expect(wrapper.get('.markdown-reader img').attributes('src')).toBe(
    'asset://localhost/%2Fhome%2Fu%2Fdocs%2Fimages%2Fsample.png',
  );
  expect(wrapper.findAll('.outline-panel .toc-text').map((text) => text.text())).toEqual([
    'Lorvane features', 'Pictures', 'Code', 'Table', 'Link clicks', 'Usage', 'Setup guide', 'Intro', 'Intro', 'Q&A 入门',
  ]);
  wrapper.unmount();
});

test('an outline click marks the entry and scrolls its heading to the top', async () => {
  answerWith(DOC, () => Promise.resolve({ path: DOC, encoding: 'UTF-8', content: features }));
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  const scrolled: [string, unknown][] = [];
  const original = HTMLElement.prototype.scrollIntoView;
  HTMLElement.prototype.scrollIntoView = function (this: HTMLElement, options?: unknown) {
    scrolled.push([this.id || `toc:${this.dataset.tocId}`, options]);
  };
  await wrapper.get('[data-toc-id="intro-1"]').trigger('click');
  await flushPromises();
  HTMLElement.prototype.scrollIntoView = original;

  expect(wrapper.get('.toc-link--active').attributes('data-toc-id')).toBe('intro-1');
  expect(scrolled).toContainEqual(['intro-1', { behavior: 'smooth', block: 'start' }]);
  const heading = wrapper.get('.reader-scroll #intro-1');
  expect(heading.text()).toBe('Intro');
  wrapper.unmount();
});

test('Ctrl+F and the title bar button open the find bar', async () => {
  answerWith(DOC, () => Promise.resolve({ path: DOC, encoding: 'UTF-8', content: features }));
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  expect(wrapper.find('.find-bar').exists()).toBe(false);

  const ctrlF = new KeyboardEvent('keydown', { key: 'f', ctrlKey: true, cancelable: true, bubbles: true });
  document.dispatchEvent(ctrlF);
  await flushPromises();
  expect(ctrlF.defaultPrevented).toBe(true);
  expect(wrapper.find('.find-bar').exists()).toBe(true);
  expect(document.activeElement).toBe(wrapper.get('.find-bar input').element);

  await wrapper.get('.find-bar-close').trigger('click');
  expect(wrapper.find('.find-bar').exists()).toBe(false);
  await wrapper.get('.find-toggle').trigger('click');
  expect(wrapper.find('.find-bar').exists()).toBe(true);
  wrapper.unmount();
});

test("a failed read shows the host's message and no document", async () => {
  const message = '读取文件失败: /home/u/missing.md: No such file or directory (os error 2)';
  answerWith('/home/u/missing.md', () => Promise.reject(message));
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  expect(wrapper.get('.error-line').text()).toBe(message);
  expect(wrapper.find('.reader-scroll').exists()).toBe(false);
  expect(wrapper.find('.outline-panel').exists()).toBe(false);
  expect(wrapper.get('.find-toggle').attributes('disabled')).toBeDefined();
  wrapper.unmount();
});

test('without a launch file the page stays empty', async () => {
  answerWith(null, () => Promise.reject(new Error('not asked')));
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  expect(host.commands.map((command) => command.name)).toEqual(['take_launch_file']);
  expect(wrapper.find('.reader-scroll').exists()).toBe(false);
  expect(wrapper.find('.empty').exists()).toBe(true);
  wrapper.unmount();
});
