import { mount } from '@vue/test-utils';
import { afterEach, describe, expect, it } from 'vitest';
import SidePanel from '@/components/SidePanel.vue';

function pointer(type: string, pointerId: number, clientX: number): Event {
  const event = new MouseEvent(type, { bubbles: true, cancelable: true, clientX });
  Object.defineProperty(event, 'pointerId', { value: pointerId });
  return event;
}

afterEach(() => {
  document.body.innerHTML = '';
  document.body.className = '';
});

function mountPanel() {
  return mount(SidePanel, {
    props: { title: '目录', width: 220 },
    slots: { default: '<p>body</p>' },
    attachTo: document.body,
  });
}

describe('SidePanel', () => {
  it('draws its width, title and a hide button named after it', async () => {
    const wrapper = mountPanel();
    expect(wrapper.get('aside').attributes('style')).toContain('width: 220px');
    expect(wrapper.get('.side-panel-hide').attributes('aria-label')).toBe('隐藏目录');
    await wrapper.get('.side-panel-hide').trigger('click');
    expect(wrapper.emitted('hide')).toHaveLength(1);
  });

  it('follows the pointer that started the drag, clamped, and ends on its release', () => {
    const wrapper = mountPanel();
    const handle = wrapper.get('.side-panel-resize').element;
    handle.dispatchEvent(pointer('pointerdown', 7, 500));
    expect(document.body.classList.contains('lorvane-panel-resizing')).toBe(true);
    window.dispatchEvent(pointer('pointermove', 7, 550));
    window.dispatchEvent(pointer('pointermove', 9, 900));
    window.dispatchEvent(pointer('pointermove', 7, 0));
    window.dispatchEvent(pointer('pointerup', 9, 0));
    window.dispatchEvent(pointer('pointerup', 7, 1000));
    window.dispatchEvent(pointer('pointermove', 7, 520));
    expect(wrapper.emitted('resize')).toEqual([[270], [140]]);
    expect(wrapper.emitted('resizeEnd')).toEqual([[480]]);
    expect(document.body.classList.contains('lorvane-panel-resizing')).toBe(false);
  });

  it('a panel removed during a drag stops listening', () => {
    const wrapper = mountPanel();
    wrapper.get('.side-panel-resize').element.dispatchEvent(pointer('pointerdown', 1, 100));
    wrapper.unmount();
    expect(document.body.classList.contains('lorvane-panel-resizing')).toBe(false);
    expect(() => window.dispatchEvent(pointer('pointerup', 1, 300))).not.toThrow();
  });
});
