import { expect, test, vi } from 'vitest';
import { rememberRecent } from '@/markdown/recentResults';

test('answers repeated arguments from memory, keeps the most recent few, and tells arguments apart', () => {
  const compute = vi.fn((text: string, path?: string) => ({ text, path }));
  const cached = rememberRecent(compute, 2);
  const a = cached('# A', '/d/a.md');
  expect(cached('# A', '/d/a.md')).toBe(a);
  expect(cached('# A', '/d/other.md')).not.toBe(a);
  expect(cached('# A'.slice(0), '/d/a.md')).toBe(a);
  cached('# B', '/d/b.md');
  cached('# C', '/d/c.md');
  expect(cached('# A', '/d/a.md')).not.toBe(a);
  expect(compute).toHaveBeenCalledTimes(5);
});
