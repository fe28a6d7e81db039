// Marks the moment the first document is painted (performance entry
// "lorvane:document-painted"), so start-up time can be measured from outside. Watches only
// until that first paint.
export const DOCUMENT_PAINTED_MARK = 'lorvane:document-painted';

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
