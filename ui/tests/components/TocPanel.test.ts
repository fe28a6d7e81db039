import { mount } from '@vue/test-utils';
import { expect, onTestFinished, test } from 'vitest';
import hostile from '../fixtures/hostile.md?raw';
import TocPanel from '@/components/TocPanel.vue';
import { extractOutline, type TocEntry } from '@/markdown/outline';

const ENTRIES: TocEntry[] = [
  { level: 1, text: 'Guide', id: 'guide' },
  { level: 2, text: 'Install', id: 'install' },
  { level: 6, text: 'Deep', id: 'deep' },
];

test('one button per entry, with level classes, marker, text and id', () => {
  const wrapper = mount(TocPanel, { props: { entries: ENTRIES, activeId: 'install' } });
  const list = wrapper.get('ul.toc-list');
  const items = list.findAll('li');
  expect(items.map((item) => item.classes())).toEqual([
    ['toc-item', 'toc-item--level-1'],
    ['toc-item', 'toc-item--level-2'],
    ['toc-item', 'toc-item--level-6'],
  ]);
  const buttons = list.findAll('button');
  expect(buttons.map((button) => button.attributes('data-toc-id'))).toEqual(['guide', 'install', 'deep']);
  expect(buttons.map((button) => button.classes().includes('toc-link--active'))).toEqual([false, true, false]);
  expect(buttons[0]!.attributes('type')).toBe('button');
  expect(buttons[0]!.get('span.toc-marker').attributes('aria-hidden')).toBe('true');
  expect(buttons[0]!.get('span.toc-marker').text()).toBe('');
  expect(buttons.map((button) => button.get('span.toc-text').text())).toEqual(['Guide', 'Install', 'Deep']);
});

test('a click emits navigate with the entry id', async () => {
  const wrapper = mount(TocPanel, { props: { entries: ENTRIES, activeId: null } });
  await wrapper.get('[data-toc-id="deep"]').trigger('click');
  expect(wrapper.emitted('navigate')).toEqual([['deep']]);
});

test('a new active id scrolls its button into view with the least movement', async () => {
  const scrolled: [string | undefined, unknown][] = [];
  const original = HTMLElement.prototype.scrollIntoView;
  HTMLElement.prototype.scrollIntoView = function (this: HTMLElement, options?: unknown) {
    scrolled.push([this.dataset.tocId, options]);
  };
  onTestFinished(() => {
    HTMLElement.prototype.scrollIntoView = original;
  });
  const wrapper = mount(TocPanel, { props: { entries: ENTRIES, activeId: null } });
  await wrapper.setProps({ activeId: 'deep' });
  await wrapper.vm.$nextTick();
  await wrapper.setProps({ activeId: null });
  await wrapper.vm.$nextTick();
  expect(scrolled).toEqual([['deep', { block: 'nearest' }]]);
});

test('heading markup from a hostile document shows as text', () => {
  const wrapper = mount(TocPanel, { props: { entries: extractOutline(hostile), activeId: null } });
  expect(wrapper.findAll('.toc-text').map((text) => text.text())).toEqual([
    'Hostile document',
    'Injected <b>heading</b>',
  ]);
  expect(wrapper.find('b, img, script').exists()).toBe(false);
});
