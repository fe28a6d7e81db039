// A document without a browsing context: parsing into it neither runs nor loads anything.
let inertDocument: Document | null = null;

/** `html` parsed, on its own, as the content of a body element of that inert document. */
export function parseInertHtml(html: string): HTMLElement {
  inertDocument ??= document.implementation.createHTMLDocument('');
  const container = inertDocument.createElement('body');
  container.innerHTML = html;
  return container;
}
