// The change prompt's two forms and its buttons; nothing but a button closes it.
import { afterEach, describe, expect, it } from 'vitest';
import { mount, type VueWrapper } from '@vue/test-utils';
import DocumentChangeDialog from '@/components/DocumentChangeDialog.vue';

let wrapper: VueWrapper | null = null;
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
});

const buttons = () => [...document.querySelectorAll('.doc-change-btn')] as HTMLElement[];

describe('DocumentChangeDialog', () => {
  it.each([
    ['modified', '文件内容已变更', '在磁盘上的内容已更新，是否重新加载？', '重新加载', 'reload'],
    ['removed', '文件已被删除', '该文件已不存在，是否关闭该标签页？', '关闭标签页', 'closeTab'],
  ] as const)('asks about a %s file', async (kind, title, description, primary, event) => {
    wrapper = mount(DocumentChangeDialog, {
      props: { open: true, kind, filePath: '/笔记/周报.md' },
      attachTo: document.body,
    });
    const dialog = document.querySelector('[role="alertdialog"]')!;
    expect(dialog.querySelector('#doc-change-title')!.textContent).toBe(title);
    expect(dialog.querySelector('#doc-change-desc')!.textContent).toBe(description);
    expect(dialog.querySelector('.doc-change-name')!.textContent).toBe('周报.md');
    expect(dialog.querySelector('.doc-change-path')!.textContent).toBe('/笔记/周报.md');
    expect(buttons().map((b) => b.textContent?.trim())).toEqual(['稍后', primary]);
    document.querySelector('.doc-change-backdrop')!.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(wrapper.emitted()).not.toHaveProperty('dismiss');
    buttons()[1]!.click();
    buttons()[0]!.click();
    expect(wrapper.emitted(event)).toHaveLength(1);
    expect(wrapper.emitted('dismiss')).toHaveLength(1);
  });

  it('draws nothing while closed and no file box without a path', async () => {
    wrapper = mount(DocumentChangeDialog, {
      props: { open: false, kind: 'modified', filePath: '' },
      attachTo: document.body,
    });
    expect(document.querySelector('[role="alertdialog"]')).toBeNull();
    await wrapper.setProps({ open: true });
    expect(document.querySelector('.doc-change-file')).toBeNull();
  });
});
