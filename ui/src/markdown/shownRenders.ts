// The renders the reader views hold, by tab, so the root can take the active document's
// outline and wait for its tail without a second parse of its text.
import { shallowReactive } from 'vue';
import type { DocumentRender } from './documentRender';

const renders = shallowReactive(new Map<string, DocumentRender>());

export function showRender(key: string, render: DocumentRender): void {
  renders.set(key, render);
}

/** Forgets `render` if it is still the one held for `key`. */
export function forgetRender(key: string, render: DocumentRender): void {
  if (renders.get(key) === render) renders.delete(key);
}

export function renderFor(key: string): DocumentRender | undefined {
  return renders.get(key);
}
