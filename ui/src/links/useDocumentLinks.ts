// The root's links between documents: made once, handed to rendered content, joined to the
// command table's back and forward steps, and listening for the mouse's back and forward
// buttons while the root lives.
import { onScopeDispose, provide } from 'vue';
import {
  createDocumentLinks,
  DOCUMENT_LINKS,
  type DocumentLinks,
  type DocumentLinkServices,
} from './documentLinks';
import { installLinkNavigation } from './linkNavigationKeys';
import type { LinkSteps } from './linkSteps';

export function useDocumentLinks(services: DocumentLinkServices, steps: LinkSteps): DocumentLinks {
  const links = createDocumentLinks(services);
  steps.attach((direction) => void links.go(direction));
  provide(DOCUMENT_LINKS, links);
  if (typeof window !== 'undefined') {
    onScopeDispose(installLinkNavigation(window, (direction) => void links.go(direction)));
  }
  return links;
}
