import { mount, type VueWrapper } from '@vue/test-utils';
import { afterEach, expect, test } from 'vitest';
import { nextTick } from 'vue';
import ExportPdfSuccessDialog from '@/components/ExportPdfSuccessDialog.vue';

let wrapper: VueWrapper;
afterEach(() => wrapper.unmount());

function find<T extends Element = HTMLElement>(selector: string): T | null {
  return document.body.querySelector<T>(selector);
}

test('shows nothing while closed', () => {
  wrapper = mount(ExportPdfSuccessDialog, {
    props: { open: false, pdfPath: '/a.pdf' },
    attachTo: document.body,
  });
  expect(find('.pdf-ok-backdrop')).toBeNull();
});

test('names the PDF and offers its three actions, each as an event', async () => {
  wrapper = mount(ExportPdfSuccessDialog, {
    props: { open: true, pdfPath: '/home/me/文档/a b.pdf' },
    attachTo: document.body,
  });
  const dialog = find('.pdf-ok-backdrop > .pdf-ok-dialog[role="alertdialog"]')!;
  expect(find('.pdf-ok-backdrop')!.getAttribute('role')).toBe('presentation');
  const title = find('.pdf-ok-title')!;
  const desc = find('.pdf-ok-desc')!;
  expect(title.textContent).toBe('PDF 已导出');
  expect(desc.textContent).toBe('/home/me/文档/a b.pdf');
  expect(desc.getAttribute('title')).toBe('/home/me/文档/a b.pdf');
  expect(dialog.getAttribute('aria-labelledby')).toBe(title.id);
  expect(dialog.getAttribute('aria-describedby')).toBe(desc.id);

  const buttons = [...dialog.querySelectorAll('button')];
  expect(buttons.map((b) => [b.textContent?.trim(), b.className])).toEqual([
    ['关闭', 'pdf-ok-secondary'],
    ['打开文件夹', 'pdf-ok-secondary'],
    ['打开文件', 'pdf-ok-primary'],
  ]);
  for (const button of buttons) button.click();
  // A click inside the dialog is not a click on the backdrop.
  dialog.dispatchEvent(new MouseEvent('click', { bubbles: true }));
  find('.pdf-ok-backdrop')!.dispatchEvent(new MouseEvent('click', { bubbles: true }));
  await nextTick();
  expect(wrapper.emitted('close')).toHaveLength(2);
  expect(wrapper.emitted('openFolder')).toHaveLength(1);
  expect(wrapper.emitted('openFile')).toHaveLength(1);
});
