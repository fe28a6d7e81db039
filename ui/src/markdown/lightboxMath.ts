// The image preview's geometry, kept free of the DOM.

/** Room left around a fitted image, in pixels (the sum of both sides). */
export const FIT_MARGIN_PX = 48;
export const WHEEL_ZOOM_STEP = 1.08;
export const MIN_ZOOM_OF_FIT = 0.2;
export const MAX_ZOOM_OF_FIT = 5;

/** The scale at which an image fills the window less the margin; small images grow. */
export function fitScale(
  naturalWidth: number,
  naturalHeight: number,
  windowWidth: number,
  windowHeight: number,
): number {
  if (naturalWidth <= 0 || naturalHeight <= 0) return 1;
  return Math.min(
    (windowWidth - FIT_MARGIN_PX) / naturalWidth,
    (windowHeight - FIT_MARGIN_PX) / naturalHeight,
  );
}

/** The scale after one wheel step: up (negative delta) zooms in; kept within 0.2x..5x of fit. */
export function wheelZoom(scale: number, deltaY: number, fit: number): number {
  const factor = deltaY < 0 ? WHEEL_ZOOM_STEP : 1 / WHEEL_ZOOM_STEP;
  const lowest = fit * MIN_ZOOM_OF_FIT;
  const highest = fit * MAX_ZOOM_OF_FIT;
  return Math.min(highest, Math.max(lowest, scale * factor));
}

export interface Point {
  x: number;
  y: number;
}

/** The offsets during a drag: where they were at the press, moved by the pointer's travel. */
export function draggedOffset(startOffset: Point, startPointer: Point, pointer: Point): Point {
  return {
    x: startOffset.x + pointer.x - startPointer.x,
    y: startOffset.y + pointer.y - startPointer.y,
  };
}

/** The image's CSS transform: moved first, then scaled about its centre. */
export function imageTransform(offset: Point, scale: number): string {
  return `translate(${offset.x}px, ${offset.y}px) scale(${scale})`;
}
