import { mount } from '@vue/test-utils';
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

test('markup: a labelled search field and the two buttons; the field takes focus', async () => {
  const wrapper = mountBar('last query');
  await wrapper.vm.$nextTick();
  const input = wrapper.get('.find-bar label input[type="search"]');
  expect(wrapper.get('label').text()).toBe('查找');
  expect(input.attributes('placeholder')).toBe('在文档中查找…');
  expect((input.element as HTMLInputElement).value).toBe('last query');
  expect(document.activeElement).toBe(input.element);
  expect(wrapper.findAll('button').map((button) => [button.text(), button.attributes('type')])).toEqual([
    ['下一个', 'button'],
    ['关闭', 'button'],
  ]);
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

test('Enter and "下一个" run a step; Escape and "关闭" close', async () => {
  const wrapper = mountBar('needle');
  const enter = new KeyboardEvent('keydown', { key: 'Enter', cancelable: true, bubbles: true });
  wrapper.get('input').element.dispatchEvent(enter);
  await wrapper.findAll('button')[0]!.trigger('click');
  expect(enter.defaultPrevented).toBe(true);
  expect(finds).toEqual([['needle', ...STEP], ['needle', ...STEP]]);

  const escape = new KeyboardEvent('keydown', { key: 'Escape', cancelable: true, bubbles: true });
  wrapper.get('input').element.dispatchEvent(escape);
  await wrapper.findAll('button')[1]!.trigger('click');
  expect(escape.defaultPrevented).toBe(true);
  expect(wrapper.emitted('close')).toHaveLength(2);
  wrapper.unmount();
});
