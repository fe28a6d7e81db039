import { mount, type VueWrapper } from '@vue/test-utils';
import { afterEach, beforeEach, expect, test } from 'vitest';
import ImageLightbox from '@/components/ImageLightbox.vue';
import { closeImagePreview, openImagePreview } from '@/composables/imagePreview';

let wrapper: VueWrapper;

beforeEach(() => {
  closeImagePreview();
  document.body.style.overflow = 'auto';
  Object.assign(window, { innerWidth: 1048, innerHeight: 748 });
  wrapper = mount(ImageLightbox, { attachTo: document.body });
});

afterEach(() => {
  wrapper.unmount();
  closeImagePreview();
});

function overlay(): HTMLElement | null {
  return document.body.querySelector<HTMLElement>(':scope > .img-lightbox');
}

function image(): HTMLImageElement {
  return overlay()!.querySelector<HTMLImageElement>('.img-lightbox-img')!;
}

async function loadImage(width: number, height: number): Promise<void> {
  Object.defineProperties(image(), { naturalWidth: { value: width }, naturalHeight: { value: height } });
  image().dispatchEvent(new Event('load'));
  await wrapper.vm.$nextTick();
}

async function dispatch(target: EventTarget, event: Event): Promise<Event> {
  target.dispatchEvent(event);
  await wrapper.vm.$nextTick();
  return event;
}

function pointer(type: string, x: number, y: number, button = 0): PointerEvent {
  return new PointerEvent(type, {
    bubbles: true,
    cancelable: true,
    clientX: x,
    clientY: y,
    button,
    pointerId: 1,
  });
}

test('a blank URL opens nothing', async () => {
  openImagePreview('   ');
  await wrapper.vm.$nextTick();
  expect(overlay()).toBeNull();
});

test('opens as a dialog in the document body and stops the page scrolling', async () => {
  openImagePreview(' file:///a.png ');
  await wrapper.vm.$nextTick();
  const dialog = overlay()!;
  expect(dialog.getAttribute('role')).toBe('dialog');
  expect(dialog.getAttribute('aria-modal')).toBe('true');
  expect(dialog.getAttribute('aria-label')).toBe('图片预览');
  expect(image().getAttribute('src')).toBe('file:///a.png');
  expect(image().getAttribute('alt')).toBe('');
  expect(image().getAttribute('draggable')).toBe('false');
  const close = dialog.querySelector('button.img-lightbox-close')!;
  expect(close.getAttribute('aria-label')).toBe('还原并关闭');
  expect(close.getAttribute('title')).toBe('还原');
  expect(dialog.querySelector('p.img-lightbox-hint')!.textContent).toBe(
    '滚轮缩放 · 拖动平移 · Esc 或右上角还原',
  );
  expect(document.body.style.overflow).toBe('hidden');
});

test('fits on load, zooms by wheel within 2..50, and pans by dragging', async () => {
  openImagePreview('file:///a.png');
  await wrapper.vm.$nextTick();
  await loadImage(100, 50);
  expect(image().style.transform).toBe('translate(0px, 0px) scale(10)');

  const stage = overlay()!.querySelector('.img-lightbox-stage')!;
  const wheel = await dispatch(
    stage,
    new WheelEvent('wheel', { deltaY: -1, bubbles: true, cancelable: true }),
  );
  expect(wheel.defaultPrevented).toBe(true);
  expect(image().style.transform).toBe(`translate(0px, 0px) scale(${10 * 1.08})`);
  for (let notch = 0; notch < 60; notch += 1)
    stage.dispatchEvent(new WheelEvent('wheel', { deltaY: -1, bubbles: true }));
  await wrapper.vm.$nextTick();
  expect(image().style.transform).toBe('translate(0px, 0px) scale(50)');
  for (let notch = 0; notch < 60; notch += 1)
    stage.dispatchEvent(new WheelEvent('wheel', { deltaY: 1, bubbles: true }));
  await wrapper.vm.$nextTick();
  expect(image().style.transform).toBe('translate(0px, 0px) scale(2)');

  await dispatch(stage, pointer('pointerdown', 100, 100, 2));
  await dispatch(stage, pointer('pointermove', 150, 150));
  expect(image().style.transform).toBe('translate(0px, 0px) scale(2)');

  await dispatch(stage, pointer('pointerdown', 100, 100));
  expect(stage.classList.contains('img-lightbox-stage--dragging')).toBe(true);
  await dispatch(stage, pointer('pointermove', 130, 60));
  expect(image().style.transform).toBe('translate(30px, -40px) scale(2)');
  await dispatch(stage, pointer('pointerup', 130, 60));
  expect(stage.classList.contains('img-lightbox-stage--dragging')).toBe(false);
  await dispatch(stage, pointer('pointermove', 500, 500));
  await dispatch(stage, pointer('pointerdown', 0, 0));
  await dispatch(stage, pointer('pointermove', 10, 10));
  await dispatch(stage, pointer('pointercancel', 10, 10));
  expect(image().style.transform).toBe('translate(40px, -30px) scale(2)');
});

test('another image replaces the first and is fitted afresh', async () => {
  openImagePreview('file:///a.png');
  await wrapper.vm.$nextTick();
  await loadImage(100, 50);
  openImagePreview('file:///b.png');
  await wrapper.vm.$nextTick();
  expect(document.body.querySelectorAll('.img-lightbox')).toHaveLength(1);
  expect(image().getAttribute('src')).toBe('file:///b.png');
  expect(image().style.transform).toBe('translate(0px, 0px) scale(1)');
});

test.each([
  ['Escape', async () => dispatch(document, new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))],
  [
    'the close button',
    async () =>
      dispatch(overlay()!.querySelector('.img-lightbox-close')!, new MouseEvent('click', { bubbles: true })),
  ],
])('%s closes and restores the page scrolling; a click on the surround does not', async (_, close) => {
  openImagePreview('file:///a.png');
  await wrapper.vm.$nextTick();
  await dispatch(overlay()!, new MouseEvent('click', { bubbles: true }));
  await dispatch(document, new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  expect(overlay()).not.toBeNull();
  await close();
  expect(overlay()).toBeNull();
  expect(document.body.style.overflow).toBe('auto');
});
