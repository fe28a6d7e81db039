// A stand-in for the web view's colour-scheme media query that a test can flip.
import type { MatchMedia } from '@/prefs/preferencesStore';

type Listener = (event: MediaQueryListEvent) => void;

export function fakeDarkScheme(initiallyDark: boolean) {
  let dark = initiallyDark;
  const listeners = new Set<Listener>();
  const queries: string[] = [];
  const matchMedia: MatchMedia = (query) => {
    queries.push(query);
    return {
      media: query,
      get matches() {
        return dark;
      },
      onchange: null,
      addEventListener: (_type: string, listener: Listener) => listeners.add(listener),
      removeEventListener: (_type: string, listener: Listener) => listeners.delete(listener),
      addListener: () => {},
      removeListener: () => {},
      dispatchEvent: () => true,
    } as unknown as MediaQueryList;
  };
  return {
    matchMedia,
    queries,
    listenerCount: () => listeners.size,
    change(next: boolean): void {
      dark = next;
      for (const listener of listeners) listener({ matches: next } as MediaQueryListEvent);
    },
  };
}
