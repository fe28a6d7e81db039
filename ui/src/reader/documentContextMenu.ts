// What the reader's own context menu offers for the place that was right-clicked. Nothing in
// it reloads or navigates the page: it copies, selects and opens find.

export type DocumentMenuItemId = 'copy' | 'select-all' | 'copy-link' | 'copy-image' | 'find';

export interface DocumentMenuItem {
  id: DocumentMenuItemId;
  label: string;
}

/** The right-clicked place: the selected text, and the link and image under the pointer. */
export interface DocumentMenuPlace {
  selection: string;
  link: string | null;
  image: string | null;
  /** A document is open, so find has something to search. */
  canFind: boolean;
}

export function documentMenuItems(place: DocumentMenuPlace): DocumentMenuItem[] {
  const items: DocumentMenuItem[] = [];
  if (place.selection !== '') items.push({ id: 'copy', label: '复制' });
  items.push({ id: 'select-all', label: '全选' });
  if (place.link !== null) items.push({ id: 'copy-link', label: '复制链接地址' });
  if (place.image !== null) items.push({ id: 'copy-image', label: '复制图片地址' });
  if (place.canFind) items.push({ id: 'find', label: '在文档中查找…' });
  return items;
}

const ASSET_PREFIX = 'asset://localhost/';

/** An image's address as the user knows it: the file's path for a document's own image. */
export function imageAddress(src: string): string {
  if (!src.startsWith(ASSET_PREFIX)) return src;
  try {
    return decodeURIComponent(src.slice(ASSET_PREFIX.length));
  } catch {
    return src;
  }
}

/** The link and image under a right-clicked element, as written in the document. */
export function placeUnder(target: EventTarget | null): Pick<DocumentMenuPlace, 'link' | 'image'> {
  if (!(target instanceof Element)) return { link: null, image: null };
  const link = target.closest('a[href]')?.getAttribute('href') ?? null;
  const src = target.closest('img')?.getAttribute('src') ?? null;
  return { link: link === '' ? null : link, image: src === null || src === '' ? null : imageAddress(src) };
}
