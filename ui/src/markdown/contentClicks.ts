// Clicks in rendered content. A document can never launch a program: in-page anchors scroll
// within their own view, links to other documents open them in the reader, and every other
// link is handed to the services, which send web and mail links to the desktop's default
// program and drop the rest.
import type { InjectionKey } from 'vue';
import { documentLinkTarget, type LinkTarget } from './documentLinkTarget';
import { resolveDocumentRelativePath } from '@/paths/pagePaths';
import { elementById } from './elementById';
import { decodePercentEscapes } from './percentDecode';
import { markdownServices } from './services';

/** What content needs to follow links to documents: given by the reader view around it. */
export interface ContentLinks {
  documentPath(): string | undefined;
  follow(path: string, fragment: string): void;
  hover(path: string | null): void;
}

export const CONTENT_LINKS: InjectionKey<ContentLinks> = Symbol('content links');

function targetElement(target: EventTarget | null): Element | null {
  if (target instanceof Element) return target;
  if (target instanceof Node) return target.parentElement;
  return null;
}

/**
 * An in-page link (a footnote, its way back, a heading) moves within the reader view it is in:
 * the views of other tabs stay in the page behind it with the same ids, so the web view's
 * own jump could land in one of them. An empty link does nothing.
 */
function jumpWithinView(link: Element, event: MouseEvent): void {
  const fragment = decodePercentEscapes((link.getAttribute('href') ?? '').trim().slice(1));
  if (fragment === '') return;
  event.preventDefault();
  event.stopPropagation();
  const view = link.closest('.markdown-reader') ?? link.ownerDocument;
  elementById(view, fragment)?.scrollIntoView?.({ block: 'start' });
}

function linkAt(event: Event): Element | null {
  return targetElement(event.target)?.closest('a, area') ?? null;
}

function targetOf(link: Element, links: ContentLinks | null | undefined): LinkTarget {
  const href = link.getAttribute('href') ?? '';
  return documentLinkTarget(href, links?.documentPath(), resolveDocumentRelativePath);
}

/** The click handler of html blocks and tables; `area` links of image maps count as links. */
export function handleContentClick(event: MouseEvent, links?: ContentLinks | null): void {
  const link = linkAt(event);
  if (!link) return;
  const target = targetOf(link, links);
  if (target.kind === 'in-page') {
    jumpWithinView(link, event);
    return;
  }
  event.preventDefault();
  event.stopPropagation();
  if (target.kind === 'external') markdownServices().openLink(target.url);
  else if (target.kind === 'document') links?.follow(target.path, target.fragment);
}

/** The pointer over content: tells `links` which document link, if any, it is on. */
export function handleContentHover(event: MouseEvent, links?: ContentLinks | null): void {
  if (!links) return;
  const link = event.type === 'mouseover' ? linkAt(event) : null;
  const target = link ? targetOf(link, links) : null;
  links.hover(target?.kind === 'document' ? target.path : null);
}

/** The listeners every element of rendered content carries, for `v-on`. */
export interface ContentListeners {
  click(event: MouseEvent): void;
  mouseover(event: MouseEvent): void;
  mouseout(event: MouseEvent): void;
}

/** Content's listeners for the links of the view around it (`links`, or none). */
export function contentListeners(links: ContentLinks | null): ContentListeners {
  return {
    click: (event) => handleContentClick(event, links),
    mouseover: (event) => handleContentHover(event, links),
    mouseout: (event) => handleContentHover(event, links),
  };
}
