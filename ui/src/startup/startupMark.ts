// Marks when the page's first modules have run and its root is mounted, when the first
// document's text arrives, when it is painted and when its last block is in the page
// (performance entries "lorvane:page-modules", "lorvane:page-mounted",
// "lorvane:document-text", "lorvane:document-painted" and "lorvane:document-mounted"), so
// start-up and rendering time can be measured from outside.
export const PAGE_MODULES_MARK = 'lorvane:page-modules';
export const PAGE_MOUNTED_MARK = 'lorvane:page-mounted';
export const DOCUMENT_PAINTED_MARK = 'lorvane:document-painted';
export const DOCUMENT_TEXT_MARK = 'lorvane:document-text';
export const DOCUMENT_MOUNTED_MARK = 'lorvane:document-mounted';

/** Marks the moment the first document's text arrived from the host. */
export function markDocumentText(): void {
  if (performance.getEntriesByName(DOCUMENT_TEXT_MARK).length === 0) {
    performance.mark(DOCUMENT_TEXT_MARK);
  }
}

/** Marks the moment the first document was in the page whole, its last block mounted. */
export function markDocumentMounted(): void {
  if (performance.getEntriesByName(DOCUMENT_MOUNTED_MARK).length === 0) {
    performance.mark(DOCUMENT_MOUNTED_MARK);
  }
}

/**
 * How long after the page's start what waits for the first paint waits at most: a page that
 * shows no document, or one that fails, paints none.
 */
const FIRST_PAINT_WAIT_MS = 1500;
let firstPaintPassed = false;
const afterPaint: (() => void)[] = [];

function passFirstPaint(): void {
  if (firstPaintPassed) return;
  firstPaintPassed = true;
  for (const listener of afterPaint.splice(0)) listener();
}

/** Runs `listener` once the first document is painted, or the page has waited long enough. */
export function afterFirstDocumentPaint(listener: () => void): void {
  if (firstPaintPassed) listener();
  else afterPaint.push(listener);
}

export function markFirstDocumentPaint(root: Element): void {
  setTimeout(passFirstPaint, FIRST_PAINT_WAIT_MS);
  const painted = () => root.querySelector('.markdown-reader > *') !== null;
  const mark = () =>
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        performance.mark(DOCUMENT_PAINTED_MARK);
        passFirstPaint();
      }),
    );
  if (painted()) {
    mark();
    return;
  }
  const observer = new MutationObserver(() => {
    if (!painted()) return;
    observer.disconnect();
    mark();
  });
  observer.observe(root, { childList: true, subtree: true });
}
