import { expect, test, vi } from 'vitest';
import { buttonDirection, installLinkNavigation } from '@/links/linkNavigationKeys';
import { createLinkSteps } from '@/links/linkSteps';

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
  const down = new MouseEvent('mousedown', { button: 4, cancelable: true });
  window.dispatchEvent(down);
  window.dispatchEvent(new MouseEvent('mouseup', { button: 4, cancelable: true }));
  expect(down.defaultPrevented).toBe(true);
  expect(go.mock.calls).toEqual([['forward']]);
  remove();
  window.dispatchEvent(new MouseEvent('mouseup', { button: 3, cancelable: true }));
  expect(go).toHaveBeenCalledTimes(1);
});

test('the keys are no longer heard here: the command table has them', () => {
  const go = vi.fn();
  const remove = installLinkNavigation(window, go);
  window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', altKey: true }));
  remove();
  expect(go).not.toHaveBeenCalled();
});

test('link steps go nowhere until joined, then where they were joined', () => {
  const steps = createLinkSteps();
  steps.go('back');
  const go = vi.fn();
  steps.attach(go);
  steps.go('back');
  steps.go('forward');
  expect(go.mock.calls).toEqual([['back'], ['forward']]);
});
