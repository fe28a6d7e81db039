// The attributes on the page's root element that the stylesheets key themes, the system's
// colour scheme, paragraph indent and care mode on.

export type RootAttribute = 'data-color-theme' | 'data-system-scheme' | 'data-cn-flush' | 'data-care';

// Taken at load (see markdown/findInPage.ts for why globals are never looked up later).
const rootElement: HTMLElement | null = typeof document === 'undefined' ? null : document.documentElement;

export function setRootAttribute(name: RootAttribute, value: string): void {
  rootElement?.setAttribute(name, value);
}

export function onOff(on: boolean): 'on' | 'off' {
  return on ? 'on' : 'off';
}
