import { enableAutoUnmount, mount } from '@vue/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import TabBar from '@/components/TabBar.vue';
import type { DocumentTab } from '@/reader/tabs';

const tabs: DocumentTab[] = ['a', 'b', 'c'].map((id) => ({
  id,
  path: `/home/u/很长的文件夹名称/${id}.md`,
  encoding: 'UTF-8',
  content: '',
}));

enableAutoUnmount(afterEach);

function mountBar(list = tabs) {
  return mount(TabBar, { props: { tabs: list, activeTabId: 'b' }, attachTo: document.body });
}

const menuItems = () => [...document.querySelectorAll<HTMLButtonElement>('.tab-ctx-menu button')];

describe('TabBar', () => {
  it('draws nothing without tabs', () => {
    expect(mountBar([]).find('.tab-bar').exists()).toBe(false);
  });

  it('labels each tab with its file name, its path as tooltip, and marks the active one', () => {
    const wrapper = mountBar();
    expect(wrapper.findAll('.doc-tab-label').map((l) => l.text())).toEqual(['a.md', 'b.md', 'c.md']);
    expect(wrapper.get('.doc-tab.active').attributes('title')).toBe('/home/u/很长的文件夹名称/b.md');
  });

  it('the close mark emits only close', async () => {
    const wrapper = mountBar();
    await wrapper.findAll('.doc-tab-close')[2]!.trigger('click');
    expect(wrapper.emitted('close')).toEqual([['c']]);
    expect(wrapper.emitted('select')).toBeUndefined();
  });

  it.each([
    [0, [false, true, false, false]],
    [1, [false, false, false, false]],
    [2, [false, false, true, false]],
  ])(
    'a right click on tab %i selects it and opens the menu with its disabled items',
    async (index, disabled) => {
      const wrapper = mountBar();
      await wrapper.findAll('.doc-tab')[index]!.trigger('contextmenu', { clientX: 40, clientY: 20 });
      expect(wrapper.emitted('select')).toEqual([[tabs[index]!.id]]);
      expect(menuItems().map((b) => b.textContent?.trim())).toEqual([
        '关闭当前',
        '关闭之前',
        '关闭之后',
        '关闭其他',
      ]);
      expect(menuItems().map((b) => b.disabled)).toEqual(disabled);
    },
  );

  it('disables every close but the current one with a single tab', async () => {
    const wrapper = mountBar(tabs.slice(0, 1));
    await wrapper.get('.doc-tab').trigger('contextmenu');
    expect(menuItems().map((b) => b.disabled)).toEqual([false, true, true, true]);
  });

  it('an enabled item emits for the clicked tab and closes the menu; a press outside closes it too', async () => {
    const wrapper = mountBar();
    await wrapper.findAll('.doc-tab')[1]!.trigger('contextmenu');
    menuItems()[3]!.click();
    await wrapper.vm.$nextTick();
    expect(wrapper.emitted('closeOthers')).toEqual([['b']]);
    expect(document.querySelector('.tab-ctx-menu')).toBeNull();

    await wrapper.findAll('.doc-tab')[1]!.trigger('contextmenu');
    document.querySelector('.tab-ctx-menu')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    await wrapper.vm.$nextTick();
    expect(document.querySelector('.tab-ctx-menu')).not.toBeNull();
    document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    await wrapper.vm.$nextTick();
    expect(document.querySelector('.tab-ctx-menu')).toBeNull();
  });
});
