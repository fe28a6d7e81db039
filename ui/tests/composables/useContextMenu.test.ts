// Menus closed by a press elsewhere: inside the menu and on ignored elements a press does
// nothing, anywhere else (or leaving the window, where asked) it closes, and nothing listens
// once the menu is closed or its owner gone.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { effectScope, ref } from 'vue';
import { useContextMenu, useOutsidePress } from '@/composables/useContextMenu';

afterEach(() => {
  document.body.innerHTML = '';
  vi.restoreAllMocks();
});

function element(className = ''): HTMLElement {
  const made = document.createElement('div');
  made.className = className;
  document.body.append(made);
  return made;
}

const press = (target: EventTarget, type: string) =>
  target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true }));

describe('useContextMenu', () => {
  it('closes on a press outside or when the window loses focus, not on a press inside', () => {
    const scope = effectScope();
    const menu = scope.run(() => useContextMenu<{ id: string; x: number; y: number }>())!;
    const inside = element();
    menu.element.value = inside;
    menu.open({ id: 'a', x: 1, y: 2 });
    press(inside, 'mousedown');
    expect(menu.menu.value).toEqual({ id: 'a', x: 1, y: 2 });
    press(element(), 'mousedown');
    expect(menu.menu.value).toBeNull();
    menu.open({ id: 'b', x: 0, y: 0 });
    window.dispatchEvent(new Event('blur'));
    expect(menu.menu.value).toBeNull();
  });

  it('listens only while open and stops listening with its owner', () => {
    const added = vi.spyOn(document, 'addEventListener');
    const removed = vi.spyOn(document, 'removeEventListener');
    const scope = effectScope();
    const menu = scope.run(() => useContextMenu<{ x: number; y: number }>())!;
    expect(added).not.toHaveBeenCalled();
    menu.open({ x: 0, y: 0 });
    menu.open({ x: 5, y: 5 });
    // The press outside and Escape, once each.
    expect(added.mock.calls.map(([name]) => name)).toEqual(['mousedown', 'keydown']);
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(menu.menu.value).toBeNull();
    menu.open({ x: 1, y: 1 });
    scope.stop();
    expect(removed.mock.calls.filter(([name]) => name === 'keydown').length).toBeGreaterThan(0);
    added.mockRestore();
    removed.mockRestore();
  });
});

describe('useOutsidePress', () => {
  it('with clicks: leaves clicks inside and on ignored elements, closes on others', () => {
    const closed = vi.fn();
    const root = element();
    const toggle = element('toggle');
    const scope = effectScope();
    const outside = scope.run(() =>
      useOutsidePress(ref(root), closed, { press: 'click', closeOnBlur: false, ignore: '.toggle' }),
    )!;
    outside.attach();
    press(root, 'click');
    press(toggle, 'click');
    window.dispatchEvent(new Event('blur'));
    expect(closed).not.toHaveBeenCalled();
    press(element(), 'click');
    expect(closed).toHaveBeenCalledTimes(1);
    outside.detach();
    press(element(), 'click');
    expect(closed).toHaveBeenCalledTimes(1);
  });
});
