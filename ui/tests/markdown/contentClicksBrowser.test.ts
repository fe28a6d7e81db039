// In a plain browser a web link opens a new window without opener or referrer.
import { expect, test, vi } from 'vitest';

const opened = vi.hoisted(() => {
  const calls: unknown[][] = [];
  window.open = ((...args: unknown[]) => (calls.push(args), null)) as typeof window.open;
  return calls;
});

import { handleContentClick } from '@/markdown/contentClicks';
import { hostMarkdownServices } from '@/app/hostMarkdownServices';
import { provideMarkdownServices } from '@/markdown/services';

// The root hands rendered documents the host's services before anything renders.
provideMarkdownServices(hostMarkdownServices);

test('https opens in a new window; other links do not', () => {
  const root = document.createElement('div');
  root.innerHTML = '<a href="https://example.com/">web</a><a href="other.md">other</a>';
  root.addEventListener('click', handleContentClick);
  document.body.append(root);
  for (const link of root.querySelectorAll('a')) {
    link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
  }
  expect(opened).toEqual([['https://example.com/', '_blank', 'noopener,noreferrer']]);
});
