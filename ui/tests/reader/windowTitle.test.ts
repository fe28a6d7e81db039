import { describe, expect, it } from 'vitest';
import { windowTitleFor } from '@/reader/windowTitle';

describe('windowTitleFor', () => {
  it.each([
    ['', 'Lorvane'],
    ['/home/a/notes/读我.md', '读我.md — Lorvane'],
    ['C:\\docs\\guide.markdown', 'guide.markdown — Lorvane'],
    ['relative.md', 'relative.md — Lorvane'],
  ])('%s → %s', (path, title) => {
    expect(windowTitleFor(path)).toBe(title);
  });
});
