import { mount } from '@vue/test-utils';
import { describe, expect, it } from 'vitest';
import StatusBar from '@/components/StatusBar.vue';

const base = {
  displayPath: '/home/u/notes/a.md',
  copySuccess: false,
  readerStatusLabel: '适中 · 100%',
  encoding: 'GBK',
  updateActivity: '',
  exportActivity: '',
  exportPercent: null,
};

describe('StatusBar', () => {
  it('shows the path with its copy button, the reading label and the encoding', async () => {
    const wrapper = mount(StatusBar, { props: base });
    expect(wrapper.get('.status-path-cluster').attributes('title')).toBe('/home/u/notes/a.md');
    expect(wrapper.get('.status-encoding').text()).toBe('GBK');
    expect(wrapper.findAll('.status-sep')).toHaveLength(1);
    expect(wrapper.find('.status-copied').exists()).toBe(false);
    await wrapper.get('.status-copy').trigger('click');
    expect(wrapper.emitted('copyPath')).toHaveLength(1);
    await wrapper.setProps({ copySuccess: true });
    expect(wrapper.get('.status-copied').attributes('aria-label')).toBe('已复制');
  });

  it.each([
    ['export with a percent', { exportActivity: '正在生成 PDF…', exportPercent: 60 }, 1, '60', 'false'],
    ['export without a percent', { exportActivity: '正在准备…' }, 1, undefined, 'true'],
    [
      'export and update',
      { exportActivity: '导出', exportPercent: 10, updateActivity: '正在下载' },
      3,
      '10',
      'false',
    ],
  ])('%s', (_case, props, separators, valueNow, busy) => {
    const wrapper = mount(StatusBar, { props: { ...base, ...props } });
    expect(wrapper.findAll('.status-sep')).toHaveLength(separators);
    const track = wrapper.get('[role="progressbar"]');
    expect(track.attributes('aria-valuenow')).toBe(valueNow);
    expect(track.attributes('aria-busy')).toBe(busy);
  });
});
