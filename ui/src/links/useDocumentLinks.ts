// The root's links between documents: made once, handed to rendered content, and listening
// for the back and forward keys and buttons while the root lives.
import { onScopeDispose, provide } from 'vue';
import {
  createDocumentLinks,
  DOCUMENT_LINKS,
  type DocumentLinks,
  type DocumentLinkServices,
} from './documentLinks';
import { installLinkNavigation } from './linkNavigationKeys';

export function useDocumentLinks(services: DocumentLinkServices): DocumentLinks {
  const links = createDocumentLinks(services);
  provide(DOCUMENT_LINKS, links);
  if (typeof window !== 'undefined') {
    onScopeDispose(installLinkNavigation(window, (direction) => void links.go(direction)));
  }
  return links;
}
