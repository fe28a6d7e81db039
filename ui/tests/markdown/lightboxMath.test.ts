import { describe, expect, test } from 'vitest';
import { draggedOffset, fitScale, imageTransform, wheelZoom } from '@/markdown/lightboxMath';

describe('fitScale', () => {
  test.each([
    ['a 100x50 image in 1048x748 is limited by the width', 100, 50, 1048, 748, 10],
    ['a tall image is limited by the height', 100, 700, 1048, 748, 1],
    ['a large image shrinks', 4000, 1000, 1048, 748, 0.25],
    ['no width', 0, 50, 1048, 748, 1],
    ['negative height', 100, -1, 1048, 748, 1],
  ])('%s', (_, width, height, windowWidth, windowHeight, scale) => {
    expect(fitScale(width, height, windowWidth, windowHeight)).toBe(scale);
  });
});

describe('wheelZoom', () => {
  test('each notch scales by 1.08, up zooming in', () => {
    expect(wheelZoom(10, -100, 10)).toBeCloseTo(10.8);
    expect(wheelZoom(10, 100, 10)).toBeCloseTo(10 / 1.08);
    expect(wheelZoom(10, 0, 10)).toBeCloseTo(10 / 1.08);
  });

  test('zoom stays between 0.2x and 5x of the fit scale (2 to 50 for a fit of 10)', () => {
    let scale = 10;
    for (let notch = 0; notch < 100; notch += 1) scale = wheelZoom(scale, -1, 10);
    expect(scale).toBe(50);
    for (let notch = 0; notch < 100; notch += 1) scale = wheelZoom(scale, 1, 10);
    expect(scale).toBe(2);
  });
});

test('dragging moves the offsets by the pointer travel from where the drag started', () => {
  expect(draggedOffset({ x: 10, y: -5 }, { x: 100, y: 100 }, { x: 130, y: 60 })).toEqual({ x: 40, y: -45 });
  expect(imageTransform({ x: 40, y: -45 }, 2.5)).toBe('translate(40px, -45px) scale(2.5)');
});
