import { mount } from '@vue/test-utils';
import { expect, onTestFinished, test, vi } from 'vitest';
import hostile from '../fixtures/hostile.md?raw';
import TocPanel from '@/components/TocPanel.vue';
import type { TocEntry } from '@/markdown/outline';
import { extractOutline } from '@/markdown/wholeDocument';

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
  expect(buttons.map((button) => button.classes().includes('toc-link--active'))).toEqual([
    false,
    true,
    false,
  ]);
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

test('a new active id scrolls the panel, and only the panel, to show its button', async () => {
  const panel = document.createElement('div');
  panel.style.overflowY = 'auto';
  document.body.append(panel);
  onTestFinished(() => panel.remove());
  // The panel shows 60px of 300px, scrolled to 0; each button is 30px high.
  Object.defineProperties(panel, { clientHeight: { value: 60 }, scrollHeight: { value: 300 } });
  panel.getBoundingClientRect = () => ({ top: 100 }) as DOMRect;
  const wrapper = mount(TocPanel, { props: { entries: ENTRIES, activeId: null }, attachTo: panel });
  wrapper.findAll('button').forEach((button, index) => {
    button.element.getBoundingClientRect = () =>
      ({ top: 100 + index * 30 - panel.scrollTop, height: 30 }) as DOMRect;
  });
  const outer = document.documentElement.scrollTop;

  await wrapper.setProps({ activeId: 'deep' });
  await wrapper.vm.$nextTick();
  expect(panel.scrollTop).toBe(30);
  await wrapper.setProps({ activeId: 'install' });
  await wrapper.vm.$nextTick();
  expect(panel.scrollTop).toBe(30);
  await wrapper.setProps({ activeId: 'guide' });
  await wrapper.vm.$nextTick();
  expect(panel.scrollTop).toBe(0);
  expect(document.documentElement.scrollTop).toBe(outer);
  wrapper.unmount();
});

test('heading markup from a hostile document shows as text', () => {
  const wrapper = mount(TocPanel, { props: { entries: extractOutline(hostile), activeId: null } });
  expect(wrapper.findAll('.toc-text').map((text) => text.text())).toEqual([
    'Hostile document',
    'Injected <b>heading</b>',
  ]);
  expect(wrapper.find('b, img, script').exists()).toBe(false);
});

test('a long outline draws its first entries at once and the rest over the next frames', async () => {
  const long = (prefix: string): TocEntry[] =>
    Array.from({ length: 2000 }, (_, i) => ({ level: 2, text: `${prefix} ${i}`, id: `${prefix}-${i}` }));
  const first = long('a');
  const wrapper = mount(TocPanel, { props: { entries: first, activeId: null } });
  const count = () => wrapper.findAll('li').length;
  expect(count()).toBeGreaterThan(0);
  expect(count()).toBeLessThan(2000);
  await vi.waitFor(() => expect(count()).toBe(2000), { timeout: 10_000 });

  // The same outline grown further keeps what is drawn; another document starts again.
  await wrapper.setProps({ entries: [...first, { level: 1, text: 'End', id: 'end' }] });
  expect(count()).toBe(2001);
  await wrapper.setProps({ entries: long('b') });
  expect(count()).toBeLessThan(2000);

  wrapper.unmount();
});

/**
 * A scrolling panel `height` px high with its top at `top`, for the list mounted in it: each row
 * is 30px high, placed by its position in the list, and the list is as tall as its rows.
 */
function panelOfRows(height: number, top: number): HTMLElement {
  const panel = document.createElement('div');
  panel.style.overflowY = 'auto';
  document.body.append(panel);
  Object.defineProperties(panel, { clientHeight: { value: height }, scrollHeight: { value: 60000 } });
  panel.getBoundingClientRect = () => ({ top }) as DOMRect;
  const rect = HTMLElement.prototype.getBoundingClientRect;
  HTMLElement.prototype.getBoundingClientRect = function (this: HTMLElement) {
    const row = this.closest('li');
    const [start, rows] = row
      ? [[...row.parentElement!.children].indexOf(row), 1]
      : [0, this.children.length];
    const rowTop = top + start * 30 - panel.scrollTop;
    return { top: rowTop, bottom: rowTop + rows * 30, height: rows * 30 } as DOMRect;
  };
  onTestFinished(() => {
    HTMLElement.prototype.getBoundingClientRect = rect;
    panel.remove();
  });
  return panel;
}

test('an active entry below what is drawn yet is revealed once the drawing reaches it', async () => {
  const panel = panelOfRows(60, 100);
  const entries = Array.from({ length: 2000 }, (_, i) => ({ level: 2, text: `h ${i}`, id: `h-${i}` }));
  const wrapper = mount(TocPanel, { props: { entries, activeId: null }, attachTo: panel });

  await wrapper.setProps({ activeId: 'h-1500' });
  await wrapper.vm.$nextTick();
  expect(wrapper.findAll('li').length).toBeLessThan(1500);
  expect(panel.scrollTop).toBe(0);
  await vi.waitFor(() => expect(panel.scrollTop).toBe(1500 * 30 + 30 - 60), { timeout: 10_000 });
  expect(wrapper.get('.toc-link--active').attributes('data-toc-id')).toBe('h-1500');
  wrapper.unmount();
});

test('while the document comes in, entries past the panel wait until it is scrolled to their end or the outline is whole', async () => {
  const panel = panelOfRows(300, 0);
  const entries = Array.from({ length: 2000 }, (_, i) => ({ level: 2, text: `h ${i}`, id: `h-${i}` }));
  const props = { entries, activeId: null, growth: 'growing' as const };
  const count = () => wrapper.findAll('li').length;
  const frames = async (n: number) => {
    for (let i = 0; i < n; i++) await new Promise((resolve) => setTimeout(resolve, 20));
  };
  const scrollTo = (top: number) => {
    panel.scrollTop = top;
    panel.dispatchEvent(new Event('scroll'));
  };

  let wrapper = mount(TocPanel, { props, attachTo: panel });
  await frames(3);
  const first = count();
  // A scroll that stays well above the end of what is drawn draws nothing more.
  scrollTo(300);
  await frames(10);
  expect(count()).toBe(first);
  // At the end of what is drawn, the panel draws the rest while the document still comes in.
  scrollTo(first * 30 - 300);
  await vi.waitFor(() => expect(count()).toBe(2000), { timeout: 10_000 });
  wrapper.unmount();

  panel.scrollTop = 0;
  wrapper = mount(TocPanel, { props, attachTo: panel });
  await frames(10);
  expect(count()).toBe(first);
  await wrapper.setProps({ growth: 'whole' });
  await vi.waitFor(() => expect(count()).toBe(2000), { timeout: 10_000 });
  wrapper.unmount();
});
