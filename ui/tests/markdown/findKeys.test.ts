import { expect, test } from 'vitest';
import { keyEditsText } from '@/markdown/findKeys';

test.each([
  [{ key: 'a' }, true],
  [{ key: '中' }, true],
  [{ key: ' ' }, true],
  [{ key: 'Backspace' }, true],
  [{ key: 'ArrowLeft' }, true],
  [{ key: 'Process' }, true],
  [{ key: 'v', ctrlKey: true }, true],
  [{ key: 'c', ctrlKey: true }, false],
  [{ key: 'C', metaKey: true }, false],
  [{ key: 'F3' }, false],
  [{ key: 'Tab' }, false],
  [{ key: 'Shift' }, false],
  [{ key: 'Control', ctrlKey: true }, false],
])('%j edits: %s', (key, edits) => {
  expect(keyEditsText({ ctrlKey: false, metaKey: false, ...key })).toBe(edits);
});
