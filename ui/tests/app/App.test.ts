// The reader's root with a stand-in host: the regions in order, the start sequence (restore
// before the launch file), the outline in its side panel, find, and the error line.
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import features from '../fixtures/features.md?raw';

const host = vi.hoisted(() => {
  const state = {
    messages: [] as { kind: string; name?: string; op?: string; args: unknown }[],
    answer: (name: string, _args: unknown): Promise<unknown> =>
      Promise.reject(new Error(`unexpected ${name}`)),
    /** What the open dialog answers. */
    picked: null as string | null,
    /** Whether the window menu's installation never answers. */
    holdMenu: false,
  };
  Object.assign(window, {
    webkit: {
      messageHandlers: {
        lorvane: {
          postMessage: (message: { kind: string; name?: string; op?: string; args: unknown }) => {
            state.messages.push(message);
            if (message.kind !== 'command' && message.op === 'menu.set' && state.holdMenu)
              return new Promise(() => {});
            if (message.kind !== 'command')
              return Promise.resolve(
                message.op === 'window.is_maximized'
                  ? false
                  : message.op === 'dialog.open'
                    ? state.picked
                    : null,
              );
            // The host answers commands with JSON text.
            return state.answer(message.name!, message.args).then((value) => JSON.stringify(value));
          },
        },
      },
    },
    __lorvaneHost: { platform: 'linux' },
  });
  return state;
});

import App from '@/app/App.vue';
import { STORAGE_KEYS } from '@/storage/persisted';

const DOC = '/home/u/docs/features.md';
const files: Record<string, string> = {
  [DOC]: features,
  '/home/u/docs/b.md': '# B\n\ntext',
  '/home/u/docs/plain.md': 'No headings here.',
  '/home/u/docs/copy.md': features,
};

function answerWith(launch: string | null): void {
  host.answer = (name, args) => {
    if (name === 'take_launch_file') return Promise.resolve(launch);
    if (name === 'sync_document_watch') return Promise.resolve(null);
    if (name === 'read_text_file') {
      const path = (args as { path: string }).path;
      const content = files[path];
      return content === undefined
        ? Promise.reject(`读取失败: ${path}: No such file or directory (os error 2)`)
        : Promise.resolve({ path, encoding: 'UTF-8', content });
    }
    return Promise.reject(new Error(`unexpected ${name}`));
  };
}

/** Waits for the start sequence and for the active document's first screen and outline. */
async function started(wrapper: { find: (selector: string) => { exists: () => boolean } }): Promise<void> {
  await flushPromises();
  await vi.waitFor(() => {
    if (!wrapper.find('.markdown-reader > *').exists()) throw new Error('the document is not shown yet');
  });
  await flushPromises();
}

/** How long a wait may take on a busy machine. */
const WAIT = { timeout: 10_000 };

/** Opens `path` through the rail's open dialog and waits until its first screen is in front. */
async function openFromDialog(wrapper: VueWrapper, path: string): Promise<void> {
  host.picked = path;
  await wrapper.get('.rail-btn[title="打开 Markdown…"]').trigger('click');
  await vi.waitFor(() => {
    if (wrapper.get('.doc-tab.active').attributes('title') !== path) throw new Error('not in front yet');
    if (!wrapper.find('.reader-view--front .markdown-reader > *').exists()) throw new Error('not shown yet');
  }, WAIT);
  await flushPromises();
}

const commands = () => host.messages.filter((m) => m.kind === 'command').map((m) => [m.name, m.args]);

beforeEach(() => {
  host.messages.length = 0;
  localStorage.clear();
});

afterEach(() => {
  document.body.innerHTML = '';
});

test('lays out the regions in order and opens the launch document with its outline', async () => {
  answerWith(DOC);
  const wrapper = mount(App, { attachTo: document.body });
  await started(wrapper);

  // The launch document comes first; the host then follows the document in front.
  expect(commands()).toEqual([
    ['take_launch_file', {}],
    ['read_text_file', { path: DOC }],
    ['sync_document_watch', { paths: [DOC] }],
  ]);
  const main = wrapper.get('.shell > .shell-main');
  expect([...main.element.children].map((child) => child.className)).toEqual([
    'titlebar',
    'tab-bar',
    'workspace',
    'status-bar',
  ]);
  expect(wrapper.get('.shell').element.firstElementChild?.className).toBe('left-rail');
  const work = wrapper.get('.workspace');
  expect(
    [...work.element.children].map((child) => child.getAttribute('aria-label') ?? child.className),
  ).toEqual(['工作区', '目录', 'main-column']);
  expect(
    wrapper
      .find('.reader-scroll > main.reader-page > .reader-view--front > article.markdown-reader')
      .exists(),
  ).toBe(true);
  expect(wrapper.findAll('.doc-tab').map((tab) => tab.text())).toEqual(['features.md×']);
  expect(wrapper.get('.status-path').text()).toBe(DOC);
  expect(wrapper.get('.status-encoding').text()).toBe('UTF-8');
  expect(wrapper.findAll('.side-panel .toc-text').map((text) => text.text())).toContain('Q&A 入门');
  expect(host.messages).toContainEqual({
    kind: 'shell',
    op: 'window.intercept_close',
    args: { intercept: true },
  });
  wrapper.unmount();
});

test('restores the stored tabs before opening the launch file, which ends up active', async () => {
  localStorage.setItem(
    STORAGE_KEYS.session,
    JSON.stringify({
      version: 1,
      tabPaths: ['/home/u/docs/b.md', '/home/u/gone.md'],
      activeTabPath: '/home/u/docs/b.md',
      toc: false,
    }),
  );
  answerWith(DOC);
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();

  expect(commands().filter(([name]) => name !== 'sync_document_watch')).toEqual([
    ['read_text_file', { path: '/home/u/docs/b.md' }],
    ['read_text_file', { path: '/home/u/gone.md' }],
    ['take_launch_file', {}],
    ['read_text_file', { path: DOC }],
    // The restored tab in front went behind: how its file is now, to compare on its return.
    ['path_metadata', { path: '/home/u/docs/b.md' }],
  ]);
  expect(wrapper.findAll('.doc-tab').map((tab) => tab.attributes('title'))).toEqual([
    '/home/u/docs/b.md',
    DOC,
  ]);
  expect(wrapper.get('.doc-tab.active').attributes('title')).toBe(DOC);
  expect(wrapper.find('.error').exists()).toBe(false);
  // The outline was hidden in the stored session: the rail offers it back.
  expect(wrapper.findAll('.side-panel').map((p) => p.attributes('aria-label'))).toEqual(['工作区']);
  await wrapper.get('.rail-panel-tab[title="展开目录"]').trigger('click');
  expect(wrapper.findAll('.side-panel').map((p) => p.attributes('aria-label'))).toEqual(['工作区', '目录']);
  wrapper.unmount();
});

test('an outline click marks the entry and scrolls its heading to the top', async () => {
  answerWith(DOC);
  const wrapper = mount(App, { attachTo: document.body });
  await started(wrapper);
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
  wrapper.unmount();
});

test('Ctrl+F and the rail find button open the find bar under the tab bar', async () => {
  answerWith(DOC);
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  expect(wrapper.find('.find-bar').exists()).toBe(false);

  const ctrlF = new KeyboardEvent('keydown', { key: 'f', ctrlKey: true, cancelable: true, bubbles: true });
  document.dispatchEvent(ctrlF);
  await flushPromises();
  expect(ctrlF.defaultPrevented).toBe(true);
  expect(wrapper.get('.tab-bar').element.nextElementSibling?.className).toBe('find-bar');
  expect(document.activeElement).toBe(wrapper.get('.find-bar input').element);

  await wrapper.get('.find-bar-close').trigger('click');
  expect(wrapper.find('.find-bar').exists()).toBe(false);
  await wrapper.get('.rail-btn[title="查找"]').trigger('click');
  expect(wrapper.find('.find-bar').exists()).toBe(true);
  wrapper.unmount();
});

test("a failed launch read shows the host's message, no tab and the empty hint", async () => {
  answerWith('/home/u/missing.md');
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  expect(wrapper.get('.error').text()).toBe(
    '读取失败: /home/u/missing.md: No such file or directory (os error 2)',
  );
  expect(wrapper.find('.tab-bar').exists()).toBe(false);
  expect(wrapper.find('.status-bar').exists()).toBe(false);
  expect(wrapper.get('.empty').text()).toBe('点击左侧 ☰ 或图标打开 Markdown（一期只读）。');
  // Its close button takes the line away.
  await wrapper.get('.error-close').trigger('click');
  expect(wrapper.find('.error').exists()).toBe(false);
  wrapper.unmount();
});

test('closing the only tab hides the tab and status bars and shows the hint', async () => {
  answerWith(DOC);
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  await wrapper.get('.doc-tab-close').trigger('click');
  expect(wrapper.find('.tab-bar').exists()).toBe(false);
  expect(wrapper.find('.status-bar').exists()).toBe(false);
  expect(wrapper.find('.empty').exists()).toBe(true);
  wrapper.unmount();
});

test('a close request writes the session before the window goes', async () => {
  answerWith(DOC);
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  expect(localStorage.getItem(STORAGE_KEYS.session)).toBeNull();
  window.dispatchEvent(
    new CustomEvent('lorvane-host-event', {
      detail: JSON.stringify({ event: 'window-close-requested', payload: null }),
    }),
  );
  await flushPromises();
  expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.session)!).tabPaths).toEqual([DOC]);
  const ops = host.messages.filter((m) => m.kind === 'shell').map((m) => m.op);
  expect(ops.at(-1)).toBe('window.destroy');
  wrapper.unmount();
});

test('a page that goes away once the launch file is open writes the session, though the start sequence runs on', async () => {
  answerWith(DOC);
  host.holdMenu = true;
  try {
    const wrapper = mount(App, { attachTo: document.body });
    await vi.waitFor(() => {
      if (!host.messages.some((m) => m.op === 'menu.set')) throw new Error('the menu is not asked for yet');
    }, WAIT);
    expect(localStorage.getItem(STORAGE_KEYS.session)).toBeNull();
    window.dispatchEvent(new Event('pagehide'));
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.session)!)).toMatchObject({
      tabPaths: [DOC],
      activeTabPath: DOC,
    });
    wrapper.unmount();
  } finally {
    host.holdMenu = false;
  }
});

test('the rail menu lists the commands, runs a pick once and closes', async () => {
  answerWith(DOC);
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  await wrapper.get('.rail-hamburger').trigger('click');
  expect(wrapper.get('.rail-hamburger').attributes('aria-expanded')).toBe('true');
  const close = wrapper.findAll('.menu-item').find((item) => item.text().includes('关闭标签页'))!;
  await close.trigger('click');
  expect(wrapper.find('.app-menu').exists()).toBe(false);
  expect(wrapper.find('.tab-bar').exists()).toBe(false);
  // Ctrl+W with no tab leaves the key alone.
  const ctrlW = new KeyboardEvent('keydown', { key: 'w', ctrlKey: true, cancelable: true, bubbles: true });
  document.dispatchEvent(ctrlW);
  expect(ctrlW.defaultPrevented).toBe(false);
  wrapper.unmount();
});

test('while a document is read, the reader says which one is opening instead of the empty hint', async () => {
  answerWith(DOC);
  let release: () => void = () => {};
  const answer = host.answer;
  host.answer = (name, args) =>
    name === 'read_text_file'
      ? new Promise((resolve) => (release = () => resolve(answer(name, args))))
      : answer(name, args);
  const wrapper = mount(App, { attachTo: document.body });
  await flushPromises();
  expect(wrapper.get('.main-column .reader-loading').text()).toBe('正在打开 features.md…');
  expect(wrapper.find('.empty').exists()).toBe(false);
  release();
  await started(wrapper);
  expect(wrapper.find('.reader-loading').exists()).toBe(false);
  expect(wrapper.get('.markdown-reader h1').text()).toBe('Lorvane features');
  wrapper.unmount();
});

test('the outline panel keeps its place while the next document opens, and goes if that one has no headings', async () => {
  answerWith(DOC);
  const wrapper = mount(App, { attachTo: document.body });
  await started(wrapper);
  const panels = () => wrapper.findAll('.side-panel').map((p) => p.attributes('aria-label'));
  expect(panels()).toEqual(['工作区', '目录']);

  const seen: string[][] = [];
  const observer = new MutationObserver(() => seen.push(panels() as string[]));
  observer.observe(wrapper.get('.workspace').element, { childList: true });

  await openFromDialog(wrapper, '/home/u/docs/b.md');
  expect(wrapper.findAll('.side-panel .toc-text').map((t) => t.text())).toEqual(['B']);
  expect(seen.every((labels) => labels.includes('目录'))).toBe(true);
  await openFromDialog(wrapper, '/home/u/docs/plain.md');
  expect(panels()).toEqual(['工作区']);
  observer.disconnect();
  wrapper.unmount();
});

test('a tab switch brings back the kept view; the outline and its jumps keep to the view in front', async () => {
  answerWith(DOC);
  const wrapper = mount(App, { attachTo: document.body });
  await started(wrapper);
  const views = () => wrapper.findAll('.reader-view').map((view) => view.element as HTMLElement);
  const [original] = views();
  await openFromDialog(wrapper, '/home/u/docs/copy.md');
  const [, copy] = views();
  expect(views()).toEqual([original, copy]);
  expect(copy!.classList.contains('reader-view--front')).toBe(true);
  expect(original!.getAttribute('aria-hidden')).toBe('true');

  // Both documents have the same ids; a jump goes to the heading of the one in front.
  const scrolled: HTMLElement[] = [];
  const scrollIntoView = HTMLElement.prototype.scrollIntoView;
  HTMLElement.prototype.scrollIntoView = function (this: HTMLElement) {
    if (this.id !== '') scrolled.push(this);
  };
  await wrapper.get('[data-toc-id="intro-1"]').trigger('click');
  await flushPromises();
  expect(scrolled.map((heading) => copy!.contains(heading))).toEqual([true]);

  await wrapper.findAll('.doc-tab')[0]!.trigger('click');
  await flushPromises();
  expect(views()).toEqual([original, copy]);
  expect(original!.classList.contains('reader-view--front')).toBe(true);
  expect(original!.getAttribute('aria-hidden')).toBeNull();
  await wrapper.get('[data-toc-id="intro-1"]').trigger('click');
  await flushPromises();
  HTMLElement.prototype.scrollIntoView = scrollIntoView;
  expect(scrolled.map((heading) => original!.contains(heading))).toEqual([false, true]);

  // Closing a tab lets its view go.
  await wrapper.findAll('.doc-tab-close')[1]!.trigger('click');
  await flushPromises();
  expect(views()).toEqual([original]);
  wrapper.unmount();
});
