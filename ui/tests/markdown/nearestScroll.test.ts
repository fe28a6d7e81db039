import { expect, test } from 'vitest';
import { nearestScrollTop } from '@/markdown/nearestScroll';

// A view 100px high scrolled to 200 shows content from 200 to 300.
test.each([
  ['an item in view stays put', { top: 220, height: 20 }, 200],
  ['an item above is aligned to the top', { top: 150, height: 20 }, 150],
  ['an item partly above is aligned to the top', { top: 190, height: 20 }, 190],
  ['an item below is aligned to the bottom', { top: 400, height: 20 }, 320],
  ['an item partly below is aligned to the bottom', { top: 290, height: 20 }, 210],
  ['an item taller than the view shows its top', { top: 250, height: 150 }, 250],
])('%s', (_, item, scrollTop) => {
  expect(nearestScrollTop({ scrollTop: 200, height: 100 }, item)).toBe(scrollTop);
});
