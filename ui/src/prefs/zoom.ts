// The document zoom: whole tens of percent between 80 and 150.

export const ZOOM_MIN = 80;
export const ZOOM_MAX = 150;
export const ZOOM_STEP = 10;
export const ZOOM_DEFAULT = 100;

/**
 * The nearest multiple of ten (halves up) within the zoom range. Anything that is not a finite
 * number (a stored string, say) gives the default rather than a guess.
 */
export function clampZoom(value: unknown): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return ZOOM_DEFAULT;
  const stepped = Math.round(value / ZOOM_STEP) * ZOOM_STEP;
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, stepped));
}

/** The reader page's inline style: the factor its font size is multiplied by. */
export function readerZoomStyle(zoomPercent: number): Record<string, string> {
  return { '--reader-zoom': String(clampZoom(zoomPercent) / 100) };
}
