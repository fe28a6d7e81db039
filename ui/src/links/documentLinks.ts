// Following links between documents: opening the target (or its open tab), its #fragment,
// and the way back and forward through the places followed. The page's root provides one;
// rendered content reaches it through `DOCUMENT_LINKS`.
import { shallowRef, type InjectionKey, type ShallowRef } from 'vue';
import { elementById } from '@/markdown/elementById';
import { slugifyHeading } from '@/markdown/slug';
import { EMPTY_HISTORY, followedFrom, step, type HistoryDirection, type LinkHistory } from './linkHistory';

export interface DocumentLinkServices {
  /** The document in front, '' when there is none. */
  activePath(): string;
  samePath(a: string, b: string): boolean;
  /** Opens `path` or brings its tab to the front; false when it could not be read (and says so). */
  open(path: string): Promise<boolean>;
  /** The element that scrolls the document in front. */
  scroller(): HTMLElement | null;
  /** Where the document in front is drawn (views behind share the scroller). */
  frontRoot(): ParentNode | null;
  /** Resolves once `found` gives something as the front document fills in, or it is whole. */
  waitFor<T>(found: () => T | null): Promise<T | null>;
  /** Lets the page draw the document just brought to the front before it is looked at. */
  settle(): Promise<void>;
}

export interface DocumentLinks {
  follow(path: string, fragment: string): Promise<void>;
  go(direction: HistoryDirection): Promise<void>;
  /** The target of the document link under the pointer, '' when there is none. */
  readonly hovered: ShallowRef<string>;
  hover(path: string | null): void;
}

export const DOCUMENT_LINKS: InjectionKey<DocumentLinks> = Symbol('document links');

/** Ids a fragment may name: as written, then as a heading's text would be turned into one. */
export function headingIdsFor(fragment: string): string[] {
  const slug = slugifyHeading(fragment, new Map());
  return slug === fragment ? [fragment] : [fragment, slug];
}

export function createDocumentLinks(services: DocumentLinkServices): DocumentLinks {
  let history: LinkHistory = EMPTY_HISTORY;
  const hovered = shallowRef('');
  // A later step supersedes one still waiting for its document.
  let generation = 0;

  function here(): { path: string; scrollTop: number } {
    return { path: services.activePath(), scrollTop: services.scroller()?.scrollTop ?? 0 };
  }

  /** Brings `path` to the front; false when it did not get there (a read error is shown). */
  async function bring(path: string, mine: number): Promise<boolean> {
    const opened = services.samePath(services.activePath(), path) || (await services.open(path));
    await services.settle();
    return opened && mine === generation;
  }

  async function showPlace(fragment: string, mine: number): Promise<void> {
    const ids = headingIdsFor(fragment);
    const lookup = (): HTMLElement | null => {
      const root = services.frontRoot();
      if (!root) return null;
      for (const id of ids) {
        const element = elementById(root, id);
        if (element) return element;
      }
      return null;
    };
    const heading = fragment === '' ? null : (lookup() ?? (await services.waitFor(lookup)));
    if (mine !== generation) return;
    // A fragment that names no heading leaves the document at its top.
    if (heading) heading.scrollIntoView({ block: 'start' });
    else if (services.scroller()) services.scroller()!.scrollTop = 0;
  }

  async function restoreScroll(scrollTop: number, mine: number): Promise<void> {
    const scroller = services.scroller();
    if (!scroller) return;
    const reachable = () => (scroller.scrollHeight - scroller.clientHeight >= scrollTop ? true : null);
    if (reachable() === null) await services.waitFor(reachable);
    if (mine === generation) scroller.scrollTop = scrollTop;
  }

  return {
    hovered,
    hover(path) {
      hovered.value = path ?? '';
    },
    async follow(path, fragment) {
      const mine = ++generation;
      const from = here();
      if (from.path === '') return;
      const before = history;
      history = followedFrom(history, from);
      if (!(await bring(path, mine))) {
        if (mine === generation) history = before;
        return;
      }
      await showPlace(fragment, mine);
    },
    async go(direction) {
      const current = here();
      if (current.path === '') return;
      const next = step(history, direction, current);
      if (!next) return;
      const mine = ++generation;
      const before = history;
      history = next.history;
      if (!(await bring(next.to.path, mine))) {
        if (mine === generation) history = before;
        return;
      }
      await restoreScroll(next.to.scrollTop, mine);
    },
  };
}
