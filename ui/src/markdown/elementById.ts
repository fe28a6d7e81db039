// Looks an id up below one element. Document-wide lookups would find an element of the same
// id elsewhere on the page (a panel, or a second copy in rendered content).

function cssString(text: string): string {
  return text.replace(/["\\]/g, '\\$&').replace(/[\n\r\f\0]/g, (c) => `\\${c.charCodeAt(0).toString(16)} `);
}

/** The first element below `container` whose id is exactly `id`, or null. */
export function elementById(container: ParentNode, id: string): HTMLElement | null {
  return container.querySelector<HTMLElement>(`[id="${cssString(id)}"]`);
}
