// The listeners the root's life starts and stops: the colour scheme and the wheel zoom.
import { mount } from '@vue/test-utils';
import { beforeEach, describe, expect, it } from 'vitest';
import { defineComponent, h, nextTick, ref } from 'vue';
import { createPreferencesStore, type PreferencesStore } from '@/prefs/preferencesStore';
import { usePreferences } from '@/prefs/usePreferences';
import { STORAGE_KEYS } from '@/storage/persisted';
import { fakeDarkScheme } from './fakeMedia';

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(STORAGE_KEYS.themePrefs, '{"colorTheme":"system"}');
});

function host(prefs: PreferencesStore) {
  const shown = ref(true);
  const container = ref<HTMLElement | null>(null);
  const Root = defineComponent({
    setup() {
      usePreferences(prefs, container);
      return () =>
        h('div', [
          shown.value ? h('div', { ref: container, class: 'reader-scroll' }, 'text') : h('p', 'empty'),
        ]);
    },
  });
  return { wrapper: mount(Root, { attachTo: document.body }), shown };
}

function ctrlWheelUp(target: Element): WheelEvent {
  const event = new WheelEvent('wheel', { ctrlKey: true, deltaY: -120, cancelable: true });
  target.dispatchEvent(event);
  return event;
}

describe('usePreferences', () => {
  it('follows the system scheme while mounted and stops when unmounted', () => {
    const media = fakeDarkScheme(false);
    const prefs = createPreferencesStore({ matchMedia: media.matchMedia });
    const { wrapper } = host(prefs);
    media.change(true);
    expect(prefs.resolvedColorTheme.value).toBe('space-dark');
    wrapper.unmount();
    expect(media.listenerCount()).toBe(0);
    media.change(false);
    expect(prefs.resolvedColorTheme.value).toBe('space-dark');
  });

  it('zooms on Ctrl+wheel over the reading container, following it as it comes and goes', async () => {
    const prefs = createPreferencesStore({ matchMedia: null });
    const { wrapper, shown } = host(prefs);
    await nextTick();
    const first = wrapper.get('.reader-scroll').element;
    expect(ctrlWheelUp(first).defaultPrevented).toBe(true);
    expect(prefs.zoomPercent.value).toBe(110);

    shown.value = false;
    await nextTick();
    ctrlWheelUp(first);
    expect(prefs.zoomPercent.value).toBe(110);

    shown.value = true;
    await nextTick();
    ctrlWheelUp(wrapper.get('.reader-scroll').element);
    expect(prefs.zoomPercent.value).toBe(120);

    const last = wrapper.get('.reader-scroll').element;
    wrapper.unmount();
    ctrlWheelUp(last);
    expect(prefs.zoomPercent.value).toBe(120);
  });
});
