import { flushPromises, mount, type VueWrapper } from '@vue/test-utils';
import { beforeAll, describe, expect, test } from 'vitest';
import features from '../fixtures/features.md?raw';
import hostile from '../fixtures/hostile.md?raw';
import MarkdownReader from '@/components/MarkdownReader.vue';
import { closeImagePreview, imagePreview } from '@/composables/imagePreview';
import type { DocumentRender } from '@/markdown/documentRender';
import { hostMarkdownServices } from '@/app/hostMarkdownServices';
import { provideMarkdownServices } from '@/markdown/services';

// The root hands rendered documents the host's services before anything renders.
provideMarkdownServices(hostMarkdownServices);

const DOC = '/home/u/docs/features.md';

// The render each view says it holds, by a name of the test's own.
const renders = new Map<string, DocumentRender>();
const track = (key: string) => ({
  onRender: (render: DocumentRender | null) => void (render ? renders.set(key, render) : renders.delete(key)),
});
const renderFor = (key: string) => renders.get(key);

/** Waits until every block of the document is in the page. */
async function settled(key: string): Promise<void> {
  await flushPromises();
  await renderFor(key)?.whenSettled();
  await flushPromises();
}

// The blocks, out of the boxes the slices are mounted in.
function blockClasses(root: Element): string[] {
  return [...root.children].flatMap((slice) => {
    expect(slice.className).toBe('md-slice');
    return [...slice.children].map((child) => child.className);
  });
}

describe('the features document', () => {
  let wrapper: VueWrapper;
  let root: HTMLElement;
  beforeAll(async () => {
    wrapper = mount(MarkdownReader, {
      props: { source: features, mdFilePath: DOC, ...track('features') },
      attachTo: document.body,
    });
    await settled('features');
    root = wrapper.get('article').element as HTMLElement;
  });

  test('is an article of html, code and table blocks in document order', () => {
    expect(root.tagName).toBe('ARTICLE');
    expect(root.className).toBe('markdown-reader');
    expect(blockClasses(root)).toEqual([
      'md-html-block',
      'md-code-block',
      'md-code-block',
      'md-code-block',
      'md-html-block',
      'md-code-block',
      'md-html-block',
      'md-table-wrap',
      'md-html-block',
    ]);
    expect([...root.querySelectorAll('.md-code-lang')].map((label) => label.textContent)).toEqual([
      'python',
      'sh',
      'go',
      'json',
    ]);
  });

  test('images load from the document folder, each wrapped once with a zoom button', () => {
    const images = [...root.querySelectorAll('img')];
    expect(images.map((image) => image.getAttribute('src'))).toEqual([
      'file:///home/u/docs/images/sample.png',
      'file:///home/u/docs/%E5%9B%BE%20%E7%89%87/%E7%A4%BA%E4%BE%8B%20%E5%9B%BE.png',
      'file:///home/u/docs/images/missing.png',
    ]);
    for (const image of images) {
      const wrap = image.parentElement!;
      expect(wrap.className).toBe('md-img-wrap');
      expect(image.getAttribute('data-lorvane-img-enhanced')).toBe('1');
      const button = wrap.querySelector('button.md-img-zoom-btn')!;
      expect(button.getAttribute('type')).toBe('button');
      expect(button.getAttribute('aria-label')).toBe('放大图片');
    }
  });

  test('the zoom button opens the preview with the image URL', () => {
    closeImagePreview();
    root.querySelector<HTMLButtonElement>('.md-img-zoom-btn')!.click();
    expect(imagePreview).toMatchObject({ open: true, url: 'file:///home/u/docs/images/sample.png' });
    closeImagePreview();
  });

  test('the indented code block stays plain inside its html block', () => {
    const plain = [...root.querySelectorAll('.md-html-block pre > code')];
    expect(plain.map((code) => code.textContent)).toEqual(['indented code stays plain\n']);
    expect(plain[0]!.closest('.md-code-block')).toBeNull();
  });

  test('headings carry the ids the outline uses', () => {
    const ids = [...root.querySelectorAll('h1, h2, h3')].map((heading) => heading.id);
    expect(ids).toEqual([
      'lorvane-features',
      'pictures',
      'code',
      'table',
      'link-clicks',
      'usage',
      'setup-guide-guide-md',
      'intro',
      'intro-1',
      'q-a-入门',
    ]);
  });
});

test('a new source re-renders and enhances the new images', async () => {
  const wrapper = mount(MarkdownReader, { props: { source: '# A', mdFilePath: DOC, ...track('new') } });
  await settled('new');
  await wrapper.setProps({ source: 'text\n\n![b](b.png)\n\n| ![c](c.png) |\n|---|\n' });
  await settled('new');
  const wraps = wrapper.findAll('.md-img-wrap img').map((image) => image.attributes('src'));
  expect(wraps).toEqual(['file:///home/u/docs/b.png', 'file:///home/u/docs/c.png']);
  await wrapper.setProps({ source: '  \n' });
  expect(wrapper.get('article').element.children).toHaveLength(0);
  expect(renderFor('new')).toBeUndefined();
});

test('until the first screen is in, a line names the document being opened', async () => {
  const wrapper = mount(MarkdownReader, {
    props: { source: '# A\n\ntext', mdFilePath: DOC, ...track('line') },
  });
  expect(wrapper.get('.reader-loading').text()).toBe('正在打开 features.md…');
  expect(wrapper.get('article').element.children).toHaveLength(0);
  await settled('line');
  expect(wrapper.find('.reader-loading').exists()).toBe(false);
  expect(wrapper.get('article h1').text()).toBe('A');
});

test('unmounting cancels a render still in progress', async () => {
  const wrapper = mount(MarkdownReader, { props: { source: '# A', mdFilePath: DOC, ...track('gone') } });
  const render = renderFor('gone')!;
  wrapper.unmount();
  await render.whenSettled();
  expect(render.phase.value).toBe('cancelled');
  expect(render.slices.value).toHaveLength(0);
  expect(renderFor('gone')).toBeUndefined();
});

test('a view sent behind keeps a finished document, and drops an unfinished one until it is in front again', async () => {
  const wrapper = mount(MarkdownReader, { props: { source: '# A', mdFilePath: DOC, ...track('kept') } });
  await settled('kept');
  const finished = renderFor('kept')!;
  await wrapper.setProps({ behind: true });
  await wrapper.setProps({ behind: false });
  expect(renderFor('kept')).toBe(finished);

  await wrapper.setProps({ source: '# B', behind: true });
  expect(renderFor('kept')).toBeUndefined();
  expect(wrapper.get('article').element.children).toHaveLength(0);
  await wrapper.setProps({ behind: false });
  await settled('kept');
  expect(wrapper.get('article h1').text()).toBe('B');

  await wrapper.setProps({ source: '# C' });
  const next = renderFor('kept')!;
  expect(next.phase.value).toBe('rendering');
  await wrapper.setProps({ behind: true });
  expect(next.phase.value).toBe('cancelled');
  await wrapper.setProps({ behind: false });
  await settled('kept');
  expect(wrapper.get('article h1').text()).toBe('C');
  wrapper.unmount();
});

test('a form in a document never submits', async () => {
  const wrapper = mount(MarkdownReader, {
    props: { source: hostile, mdFilePath: DOC, ...track('hostile') },
    attachTo: document.body,
  });
  await settled('hostile');
  const submissions: boolean[] = [];
  const record = (event: Event) => submissions.push(event.defaultPrevented);
  document.addEventListener('submit', record);
  const form = wrapper.get('form').element as HTMLFormElement;
  form.querySelector<HTMLInputElement>('input[type="submit"]')!.click();
  form.querySelector<HTMLButtonElement>('button')!.click();
  form.requestSubmit();
  document.removeEventListener('submit', record);
  expect(submissions).toEqual([true, true]);
  wrapper.unmount();
});
