import { flushPromises, mount } from '@vue/test-utils';
import { beforeEach, expect, test, vi } from 'vitest';

const finds = vi.hoisted(() => {
  const calls: unknown[][] = [];
  // The web view's find-in-window operation, present before the page's modules load.
  Object.assign(window, { find: (...args: unknown[]) => (calls.push(args), true) });
  return calls;
});

import FindBar from '@/components/FindBar.vue';

beforeEach(() => {
  finds.length = 0;
});

const STEP = [false, false, true, false, true, false];

function mountBar(query = '') {
  const wrapper = mount(FindBar, {
    props: { query, 'onUpdate:query': (value: string) => wrapper.setProps({ query: value }) },
    attachTo: document.body,
  });
  return wrapper;
}

test('markup: a labelled search field, the count and the three buttons; the field takes focus', async () => {
  const wrapper = mountBar('last query');
  await wrapper.vm.$nextTick();
  const input = wrapper.get('.find-bar label input[type="search"]');
  expect(wrapper.get('label').text()).toBe('查找');
  expect(input.attributes('placeholder')).toBe('在文档中查找…');
  expect((input.element as HTMLInputElement).value).toBe('last query');
  expect(document.activeElement).toBe(input.element);
  expect(wrapper.findAll('button').map((button) => [button.text(), button.attributes('type')])).toEqual([
    ['上一个', 'button'],
    ['下一个', 'button'],
    ['关闭', 'button'],
  ]);
  expect(wrapper.get('.find-bar-count').attributes('role')).toBe('status');
  wrapper.unmount();
});

test('typing finds at once; a blank query finds nothing', async () => {
  const wrapper = mountBar();
  await wrapper.get('input').setValue('  needle ');
  await wrapper.get('input').setValue('   ');
  expect(wrapper.emitted('update:query')).toEqual([['  needle '], ['   ']]);
  expect(finds).toEqual([['needle', ...STEP]]);
  wrapper.unmount();
});

test('Enter and "下一个" step forward, Shift+Enter and "上一个" back; Escape and "关闭" close', async () => {
  const wrapper = mountBar('needle');
  const enter = new KeyboardEvent('keydown', { key: 'Enter', cancelable: true, bubbles: true });
  wrapper.get('input').element.dispatchEvent(enter);
  await wrapper.get('.find-bar-next').trigger('click');
  // The stand-in find moves no selection; one left in the bar would make a step look again.
  window.getSelection()!.removeAllRanges();
  wrapper
    .get('input')
    .element.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', shiftKey: true, bubbles: true }));
  window.getSelection()!.removeAllRanges();
  await wrapper.get('.find-bar-prev').trigger('click');
  expect(enter.defaultPrevented).toBe(true);
  const BACK = [false, true, true, false, true, false];
  expect(finds).toEqual([
    ['needle', ...STEP],
    ['needle', ...STEP],
    ['needle', ...BACK],
    ['needle', ...BACK],
  ]);

  const escape = new KeyboardEvent('keydown', { key: 'Escape', cancelable: true, bubbles: true });
  wrapper.get('input').element.dispatchEvent(escape);
  await wrapper.get('.find-bar-close').trigger('click');
  expect(escape.defaultPrevented).toBe(true);
  expect(wrapper.emitted('close')).toHaveLength(2);
  wrapper.unmount();
});

test('after a find took the caret, an editing key puts it back where it was', async () => {
  const wrapper = mountBar();
  const field = wrapper.get('input').element as HTMLInputElement;
  const restored: [number | null, number | null][] = [];
  field.setSelectionRange = (start, end) => void restored.push([start, end]);
  await wrapper.vm.$nextTick();
  await wrapper.get('input').setValue('ab');
  field.selectionStart = 1;

  const key = (init: KeyboardEventInit) =>
    field.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, ...init }));
  key({ key: 'c', ctrlKey: true });
  key({ key: 'F3' });
  expect(restored).toEqual([]);
  key({ key: 'x' });
  key({ key: 'y' });
  expect(restored).toEqual([[2, 2]]);

  await wrapper.get('input').setValue('abx');
  field.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
  key({ key: 'z' });
  expect(restored).toEqual([[2, 2]]);
  wrapper.unmount();
});

test('an input method composing is not searched until the composition ends', async () => {
  const wrapper = mountBar();
  const field = wrapper.get('input').element as HTMLInputElement;
  field.value = 'zhong';
  field.dispatchEvent(new InputEvent('input', { bubbles: true, isComposing: true }));
  const enter = new KeyboardEvent('keydown', {
    key: 'Enter',
    bubbles: true,
    cancelable: true,
    isComposing: true,
  });
  field.dispatchEvent(enter);
  expect(enter.defaultPrevented).toBe(false);
  expect(finds).toEqual([]);
  field.value = '中';
  field.dispatchEvent(new CompositionEvent('compositionend', { bubbles: true, data: '中' }));
  expect(finds).toEqual([['中', ...STEP]]);
  expect(wrapper.emitted('update:query')).toEqual([['zhong']]);
  wrapper.unmount();
});

test('while the document is still being mounted, a find waits for it; only the last query runs', async () => {
  let whole: () => void = () => {};
  const pending = new Promise<void>((resolve) => (whole = resolve));
  let mounting = true;
  const wrapper = mount(FindBar, {
    props: {
      query: '',
      'onUpdate:query': (value: string) => wrapper.setProps({ query: value }),
      contentWhole: () => (mounting ? pending : null),
    },
    attachTo: document.body,
  });
  const input = wrapper.get('input');
  await input.setValue('结');
  await input.setValue('结尾');
  expect(finds).toEqual([]);
  mounting = false;
  whole();
  await flushPromises();
  // One step (the field may hold the first match and be stepped past): "结" never ran.
  expect(new Set(finds.map((call) => call[0]))).toEqual(new Set(['结尾']));
  wrapper.unmount();
});

test('says which match of how many is selected, and 无结果 when there is none', async () => {
  document.body.innerHTML = '<div id="doc"><p>甲 needle 乙</p><p>needle 丙 NEEDLE</p></div>';
  const root = document.getElementById('doc')!;
  const wrapper = mount(FindBar, {
    props: {
      query: '',
      'onUpdate:query': (value: string) => wrapper.setProps({ query: value }),
      documentRoot: () => root,
    },
    attachTo: document.body,
  });
  const selectMatch = (paragraph: number, offset: number) => {
    const text = root.querySelectorAll('p')[paragraph]!.firstChild!;
    const range = document.createRange();
    range.setStart(text, offset);
    range.setEnd(text, offset + 6);
    window.getSelection()!.removeAllRanges();
    window.getSelection()!.addRange(range);
  };
  selectMatch(1, 0);
  await wrapper.get('input').setValue('needle');
  expect(wrapper.get('.find-bar-count').text()).toBe('第 2 项，共 3 项');
  await wrapper.get('input').setValue('不在文中');
  expect(wrapper.get('.find-bar-count').text()).toBe('无结果');
  await wrapper.get('input').setValue('');
  expect(wrapper.get('.find-bar-count').text()).toBe('');
  wrapper.unmount();
});
