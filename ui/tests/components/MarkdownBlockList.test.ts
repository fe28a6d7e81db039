import { mount } from '@vue/test-utils';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import MarkdownBlockList from '@/components/MarkdownBlockList.vue';
import { highlightCode } from '@/markdown/highlight';

function useClipboard(writeText: (text: string) => Promise<void>): void {
  Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
}

// A code block as the list draws it, with its highlighting made beforehand as the worker does,
// or left to the list.
function codeBlock(props: { lang: string; content: string }, highlighting: 'made' | 'left' = 'made') {
  const highlighted = highlighting === 'made' ? highlightCode(props.content, props.lang) : undefined;
  return mount(MarkdownBlockList, {
    props: { blocks: [{ kind: 'code', ...props, highlighted }] },
    attachTo: document.body,
  });
}

function copyButton(wrapper: ReturnType<typeof mount>) {
  return wrapper.get('.md-code-copy');
}

describe('structure', () => {
  test('three lines give line numbers 1 to 3 beside the highlighted code', () => {
    const wrapper = codeBlock({ lang: 'python', content: 'a = 1\nb = 2\nprint(a)' });
    expect(wrapper.get('.md-code-gutter').element.textContent).toBe('1\n2\n3');
    expect(wrapper.get('.md-code-gutter').attributes('aria-hidden')).toBe('true');
    expect(wrapper.get('.md-code-toolbar .md-code-lang').text()).toBe('python');
    const code = wrapper.get('.md-code-scroll pre.md-code-pre > code');
    expect(code.classes()).toEqual(['hljs', 'language-python']);
    expect(code.html()).toContain('<span class="hljs-built_in">print</span>');
    expect(copyButton(wrapper).attributes()).toMatchObject({
      type: 'button',
      title: '复制代码',
      'aria-label': '复制代码',
    });
  });

  test.each([
    ['', 'text', ['hljs']],
    ['go', 'go', ['hljs', 'language-go']],
  ])('lang %j is labelled %s with classes %j', (lang, label, classes) => {
    const wrapper = codeBlock({ lang, content: 'x <y>' }, 'left');
    expect(wrapper.get('.md-code-lang').text()).toBe(label);
    expect(wrapper.get('code').classes()).toEqual(classes);
    expect(wrapper.get('code').element.innerHTML).toBe('x &lt;y&gt;');
  });

  test('an empty line still counts: an empty body has one line', () => {
    const wrapper = codeBlock({ lang: '', content: '' });
    expect(wrapper.get('.md-code-gutter').element.textContent).toBe('1');
  });
});

describe('copy', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  test('writes the content and shows the copied state for 1600 ms, restarted by a second copy', async () => {
    const written: string[] = [];
    useClipboard(async (text) => {
      written.push(text);
    });
    // Markup the highlighting escapes must come back as the text it was.
    const content = 'let a = "<b>";\nif (a && b > 1) {}';
    const wrapper = codeBlock({ lang: 'js', content });

    await copyButton(wrapper).trigger('click');
    await vi.advanceTimersByTimeAsync(0);
    expect(written).toEqual([content]);
    expect(copyButton(wrapper).attributes()).toMatchObject({ title: '已复制', 'aria-label': '已复制' });

    await vi.advanceTimersByTimeAsync(1000);
    await copyButton(wrapper).trigger('click');
    await vi.advanceTimersByTimeAsync(1599);
    expect(copyButton(wrapper).attributes('title')).toBe('已复制');
    await vi.advanceTimersByTimeAsync(1);
    expect(copyButton(wrapper).attributes()).toMatchObject({ title: '复制代码', 'aria-label': '复制代码' });
  });

  test.each([
    ['a refused write', () => useClipboard(() => Promise.reject(new Error('denied')))],
    [
      'no clipboard at all',
      () => Object.defineProperty(navigator, 'clipboard', { value: undefined, configurable: true }),
    ],
  ])('%s leaves the normal state', async (_, arrange) => {
    arrange();
    const wrapper = codeBlock({ lang: 'js', content: 'x' });
    await copyButton(wrapper).trigger('click');
    await vi.advanceTimersByTimeAsync(0);
    expect(copyButton(wrapper).attributes('title')).toBe('复制代码');
  });

  test('a click on the icon copies, and only the clicked block shows the copied state', async () => {
    const written: string[] = [];
    useClipboard(async (text) => {
      written.push(text);
    });
    const wrapper = mount(MarkdownBlockList, {
      props: {
        blocks: [
          { kind: 'code', lang: 'sh', content: 'first' },
          { kind: 'html', html: '<p>between</p>' },
          { kind: 'code', lang: 'sh', content: 'second' },
        ],
      },
      attachTo: document.body,
    });
    const buttons = wrapper.findAll('.md-code-copy');
    await buttons[1]!.get('svg path').trigger('click');
    await vi.advanceTimersByTimeAsync(0);
    expect(written).toEqual(['second']);
    expect(buttons.map((button) => button.attributes('aria-label'))).toEqual(['复制代码', '已复制']);
    expect(buttons[1]!.get('path').attributes('d')).toBe('M5 12.5l4.5 4.5L19 7.5');
  });
});
