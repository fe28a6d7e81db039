import { describe, expect, it } from 'vitest';
import { externalLinkForClick, isDragRegionTarget } from '@/ipc/windowBehaviour';

function fixture(html: string): HTMLElement {
  const root = document.createElement('div');
  root.innerHTML = html;
  document.body.replaceChildren(root);
  return root;
}

function clickOn(target: Element, init: MouseEventInit = {}): MouseEvent {
  const event = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init });
  Object.defineProperty(event, 'target', { value: target });
  return event;
}

describe('drag regions', () => {
  it('moves the window from the marked element itself, never from what it holds', () => {
    const root = fixture(
      '<div id="r" data-drag-region><span id="t">Lorvane</span><button id="b"><i id="i"></i></button></div><p id="p"></p>',
    );
    expect(isDragRegionTarget(root.querySelector('#r'))).toBe(true);
    expect(isDragRegionTarget(root.querySelector('#t'))).toBe(false);
    expect(isDragRegionTarget(root.querySelector('#b'))).toBe(false);
    expect(isDragRegionTarget(root.querySelector('#i'))).toBe(false);
    expect(isDragRegionTarget(root.querySelector('#p'))).toBe(false);
    expect(isDragRegionTarget(null)).toBe(false);
  });
});

describe('external link clicks', () => {
  const root = () =>
    fixture(`
      <a id="blank" target="_blank" href=" https://example.org/x ">x</a>
      <a id="plain" href="https://example.org/">y</a>
      <a id="tel" target="_blank" href="tel:+861234">z</a>
      <a id="file" target="_blank" href="file:///etc/passwd">w</a>
      <a id="rel" target="_blank" href="other.md">v</a>`);

  it.each([
    ['blank', {}, 'https://example.org/x'],
    ['plain', {}, null],
    ['plain', { ctrlKey: true }, 'https://example.org/'],
    ['plain', { shiftKey: true }, 'https://example.org/'],
    ['blank', { altKey: true }, null],
    ['blank', { metaKey: true }, null],
    ['blank', { button: 1 }, null],
    ['tel', {}, 'tel:+861234'],
    ['file', {}, null],
    ['rel', {}, null],
  ] as const)('%s with %o gives %s', (id, init, expected) => {
    const target = root().querySelector(`#${id}`)!;
    expect(externalLinkForClick(clickOn(target, init))).toBe(expected);
  });

  it('leaves a click the page already handled alone', () => {
    const event = clickOn(root().querySelector('#blank')!);
    event.preventDefault();
    expect(externalLinkForClick(event)).toBeNull();
  });
});
