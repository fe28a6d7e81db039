import { expect, test, vi } from 'vitest';
import { buttonDirection, installLinkNavigation, keyDirection } from '@/links/linkNavigationKeys';

test.each([
  [{ key: 'ArrowLeft', altKey: true }, 'back'],
  [{ key: 'ArrowRight', altKey: true }, 'forward'],
  [{ key: 'ArrowLeft' }, null],
  [{ key: 'ArrowLeft', altKey: true, ctrlKey: true }, null],
  [{ key: 'ArrowLeft', altKey: true, shiftKey: true }, null],
  [{ key: 'ArrowUp', altKey: true }, null],
])('key %j goes %s', (event, direction) => {
  expect(keyDirection(event)).toBe(direction);
});

test.each([
  [3, 'back'],
  [4, 'forward'],
  [0, null],
  [1, null],
  [2, null],
])('mouse button %i goes %s', (button, direction) => {
  expect(buttonDirection({ button })).toBe(direction);
});

test('listens until removed, and keeps the web view from taking the buttons', () => {
  const go = vi.fn();
  const remove = installLinkNavigation(window, go);
  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', altKey: true }));
  const down = new MouseEvent('mousedown', { button: 4, cancelable: true });
  window.dispatchEvent(down);
  window.dispatchEvent(new MouseEvent('mouseup', { button: 4, cancelable: true }));
  expect(down.defaultPrevented).toBe(true);
  expect(go.mock.calls).toEqual([['back'], ['forward']]);
  remove();
  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', altKey: true }));
  expect(go).toHaveBeenCalledTimes(2);
});
