// Marks when the first document's text arrives and when it is painted (performance entries
// "lorvane:document-text" and "lorvane:document-painted"), so start-up and rendering time
// can be measured from outside. Watches only until that first paint.
export const DOCUMENT_PAINTED_MARK = 'lorvane:document-painted';
export const DOCUMENT_TEXT_MARK = 'lorvane:document-text';

/** Marks the moment the first document's text arrived from the host. */
export function markDocumentText(): void {
  if (performance.getEntriesByName(DOCUMENT_TEXT_MARK).length === 0) {
    performance.mark(DOCUMENT_TEXT_MARK);
  }
}

export function markFirstDocumentPaint(root: Element): void {
  const painted = () => root.querySelector('.markdown-reader > *') !== null;
  const mark = () =>
    requestAnimationFrame(() => requestAnimationFrame(() => performance.mark(DOCUMENT_PAINTED_MARK)));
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
