// The About dialog and the restart dialog as drawn into the body: what they show, and how
// each closes or refuses to.
import { mount } from '@vue/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import { nextTick } from 'vue';
import AboutDialog from '@/components/AboutDialog.vue';
import UpdateRestartDialog from '@/components/UpdateRestartDialog.vue';
import { ABOUT_INFO } from '@/update/aboutInfo';

afterEach(() => {
  document.body.innerHTML = '';
});

const body = (css: string) => document.body.querySelector(css);

function mountAbout(props: Partial<InstanceType<typeof AboutDialog>['$props']> = {}) {
  return mount(AboutDialog, {
    props: {
      open: true,
      updateInfo: null,
      checking: false,
      checkFeedback: '',
      updateDownloading: false,
      'onUpdate:open': () => {},
      ...props,
    },
    attachTo: document.body,
  });
}

describe('AboutDialog', () => {
  it('shows the product, its version from the build and both contact images', () => {
    mountAbout();
    expect(body('.about-title')?.textContent).toBe('Lorvane');
    expect(body('.about-meta')?.textContent).toContain(`v${ABOUT_INFO.version}`);
    expect(body('.about-meta')?.textContent).toContain('Tessmoor 工作室（');
    expect(body('.about-update')).toBeNull();
    expect(body('.about-check-feedback')).toBeNull();
    const images = [...document.body.querySelectorAll('.about-qr img')].map((img) => [
      img.getAttribute('src'),
      img.getAttribute('alt'),
      img.getAttribute('loading'),
    ]);
    expect(images).toEqual([
      ['/about/wechat-oa.jpg', '扫码访问 Lorvane 官网', 'lazy'],
      ['/about/wechat-personal.png', '扫码查看下载与更新', 'lazy'],
    ]);
  });

  it('offers a known update with its notes, and disables its button while downloading', async () => {
    const wrapper = mountAbout({
      updateInfo: { version: '0.2.0', notes: ['a', 'b'] },
      checkFeedback: '发现新版本 v0.2.0。',
    });
    expect(body('.about-update-line')?.textContent?.trim()).toBe(
      `v0.2.0 已发布（当前 v${ABOUT_INFO.version}）`,
    );
    expect([...document.body.querySelectorAll('.about-update-notes li')].map((li) => li.textContent)).toEqual(
      ['a', 'b'],
    );
    expect(body('.about-check-feedback')?.textContent).toBe('发现新版本 v0.2.0。');
    (body('.about-update-primary') as HTMLButtonElement).click();
    (body('.about-update-secondary') as HTMLButtonElement).click();
    (body('.about-website-btn-ghost') as HTMLButtonElement).click();
    expect(Object.keys(wrapper.emitted())).toEqual(
      expect.arrayContaining(['downloadUpdate', 'dismissUpdate', 'checkUpdate']),
    );
    await wrapper.setProps({ updateDownloading: true, checking: true });
    const primary = body('.about-update-primary') as HTMLButtonElement;
    expect([primary.textContent?.trim(), primary.disabled]).toEqual(['正在下载…', true]);
    const check = body('.about-website-btn-ghost') as HTMLButtonElement;
    expect([check.textContent?.trim(), check.disabled]).toEqual(['正在检查…', true]);
  });

  it('closes on Escape, the close button and the backdrop, not on the dialog itself', async () => {
    for (const close of [
      () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })),
      () => (body('.about-close') as HTMLButtonElement).click(),
      () => (body('.about-backdrop') as HTMLElement).click(),
    ]) {
      const wrapper = mountAbout();
      (body('.about-dialog') as HTMLElement).click();
      expect(wrapper.emitted('update:open')).toBeUndefined();
      close();
      expect(wrapper.emitted('update:open')).toEqual([[false]]);
      wrapper.unmount();
    }
  });
});

describe('UpdateRestartDialog', () => {
  it('offers install and later, and ignores Escape and clicks outside', async () => {
    const wrapper = mount(UpdateRestartDialog, {
      props: { open: true, version: '0.2.0' },
      attachTo: document.body,
    });
    expect(body('.upd-dialog-text')?.textContent?.trim()).toBe(
      'v0.2.0 已下载完成。立即安装将关闭 Lorvane 并运行安装程序，完成后可重新打开应用。',
    );
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    (body('.upd-dialog-backdrop') as HTMLElement).click();
    await nextTick();
    expect(wrapper.emitted()).not.toHaveProperty('later');
    expect(body('.upd-dialog')).not.toBeNull();
    (body('.upd-dialog-secondary') as HTMLButtonElement).click();
    (body('.upd-dialog-primary') as HTMLButtonElement).click();
    expect(wrapper.emitted('later')).toHaveLength(1);
    expect(wrapper.emitted('install')).toHaveLength(1);
  });
});
