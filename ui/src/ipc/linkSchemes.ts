// Which links may leave the reader, written once for the page; the host keeps the same lists
// and refuses anything else whatever the page asks.

/** What the desktop's default program may be asked to open (the page-wide link handler). */
export const OPENER_SCHEMES = ['http', 'https', 'mailto', 'tel'] as const;

/** Links in a rendered document that go to the default program; every other one is swallowed. */
export const DOCUMENT_LINK_SCHEMES = ['http', 'https', 'mailto'] as const;

/** Whether `url` begins, in any letter case, with one of `schemes` and a colon. */
export function hasScheme(url: string, schemes: readonly string[]): boolean {
  const colon = url.indexOf(':');
  if (colon <= 0) return false;
  const scheme = url.slice(0, colon).toLowerCase();
  return /^[a-z][a-z0-9+.-]*$/.test(scheme) && schemes.includes(scheme);
}
