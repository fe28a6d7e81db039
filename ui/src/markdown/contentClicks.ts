// Clicks in rendered content. A document can never move the reader: in-page anchors scroll,
// and every other link is handed to the services, which send web and mail links to the
// desktop's default program and drop the rest.
import { markdownServices } from './services';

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
  markdownServices().openLink(href);
}
