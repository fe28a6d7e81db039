// Looks an id up below one element. Document-wide lookups would find an element of the same
// id elsewhere on the page (a panel, or a second copy in rendered content).

function cssString(text: string): string {
  return text.replace(/["\\]/g, '\\$&').replace(/[\n\r\f\0]/g, (c) => `\\${c.charCodeAt(0).toString(16)} `);
}

/**
 * The first element below `container` whose id is exactly `id`, or null. The document's own
 * index answers at once when the first element of that id in the page is below `container`
 * (the usual case), or when no element has it; only an id that is also used before the
 * container needs a walk of the container.
 */
export function elementById(container: ParentNode, id: string): HTMLElement | null {
  const page = container instanceof Document ? container : container.ownerDocument;
  const first = page?.getElementById(id) ?? null;
  if (first === null && page?.contains(container as Node)) return null;
  if (first !== null && (container === page || container.contains(first))) return first;
  return container.querySelector<HTMLElement>(`[id="${cssString(id)}"]`);
}
