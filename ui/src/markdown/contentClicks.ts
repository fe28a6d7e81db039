// Clicks in rendered content. A document can never move the reader: in-page anchors scroll,
// web and mail links go to the desktop's default program, and every other link is ignored.
import { isDesktopShell } from '@/ipc/channel';
import { DOCUMENT_LINK_SCHEMES, hasScheme } from '@/ipc/linkSchemes';
import { openUrl } from '@/ipc/shell';

// Taken at load, before any document is rendered (see findInPage.ts).
const openWindow: ((url: string, target: string, features: string) => unknown) | null =
  typeof window === 'undefined' ? null : window.open.bind(window);

function openExternally(url: string): void {
  if (isDesktopShell()) {
    // A failure of the opener service is not shown to the reader.
    openUrl(url).catch(() => {});
    return;
  }
  openWindow?.(url, '_blank', 'noopener,noreferrer');
}

function targetElement(target: EventTarget | null): Element | null {
  if (target instanceof Element) return target;
  if (target instanceof Node) return target.parentElement;
  return null;
}

/** The click handler of html blocks and tables; `area` links of image maps count as links. */
export function handleContentClick(event: MouseEvent): void {
  const link = targetElement(event.target)?.closest('a, area');
  if (!link) return;
  const href = (link.getAttribute('href') ?? '').trim();
  // Empty and in-page links keep the web view's own jump to the element with that id.
  if (href === '' || href.startsWith('#')) return;
  event.preventDefault();
  event.stopPropagation();
  if (hasScheme(href, DOCUMENT_LINK_SCHEMES)) openExternally(href);
}
