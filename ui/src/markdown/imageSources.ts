// Image sources in rendered documents point at files next to the document. They are rewritten
// after sanitising, on a parsed copy of the sanitised HTML, so the new value is stored as an
// attribute value and serialised with the escaping the parser expects: no character of a
// reference can end the attribute or start another one.
import { resolveDocumentRelativePath, toFileUrl } from '@/paths/pagePaths';
import { cleanAttributeValue } from './cleanMarkup';
import { parseInertHtml } from './inertHtml';
import { markdownServices } from './services';
import { decodePercentEscapes } from './percentDecode';

/** "reader": URLs the web view may load; "export": file URLs for the printing browser. */
export type ImageSourceMode = 'reader' | 'export';

const KEPT_SCHEME = /^(?:https?|data|file|blob|asset):/i;
const IMG_TAG = /<img[\s/>]/i;

function imageUrl(resolvedPath: string, mode: ImageSourceMode): string {
  return mode === 'reader' ? markdownServices().imageUrl(resolvedPath) : toFileUrl(resolvedPath);
}

/** The source a reference gets, or null when it stays as written. */
export function rewrittenImageSource(
  reference: string,
  mdFilePath: string,
  mode: ImageSourceMode,
): string | null {
  const value = reference.trim();
  if (value === '' || KEPT_SCHEME.test(value)) return null;
  // Markdown image targets arrive percent-encoded while files carry their real names.
  const resolved = resolveDocumentRelativePath(mdFilePath, decodePercentEscapes(value));
  return imageUrl(resolved, mode);
}

/** Points relative image sources below `container` at the document's folder; true if any moved. */
export function rewriteImageSourcesIn(
  container: ParentNode,
  mdFilePath: string,
  mode: ImageSourceMode,
): boolean {
  let changed = false;
  for (const image of container.querySelectorAll('img[src]')) {
    const source = rewrittenImageSource(image.getAttribute('src') ?? '', mdFilePath, mode);
    if (source === null) continue;
    image.setAttribute('src', source);
    changed = true;
  }
  return changed;
}

const ATTRIBUTE_ESCAPES: Record<string, string> = { '&': '&amp;', '"': '&quot;', '<': '&lt;', '>': '&gt;' };

/**
 * `rewriteImageSources` for markup the render worker found clean, which it hands over with
 * where each image source's value is (start and end, in pairs): no parse needed.
 */
export function rewriteCleanImageSources(
  html: string,
  sources: readonly number[],
  mdFilePath: string,
  mode: ImageSourceMode,
): string {
  let shown = '';
  let copiedTo = 0;
  for (let index = 0; index + 1 < sources.length; index += 2) {
    const start = sources[index]!;
    const end = sources[index + 1]!;
    const source = rewrittenImageSource(cleanAttributeValue(html.slice(start, end)), mdFilePath, mode);
    if (source === null) continue;
    shown += html.slice(copiedTo, start) + source.replace(/[&"<>]/g, (char) => ATTRIBUTE_ESCAPES[char]!);
    copiedTo = end;
  }
  return copiedTo === 0 ? html : shown + html.slice(copiedTo);
}

/** Points relative image sources at the document's folder. */
export function rewriteImageSources(html: string, mdFilePath: string, mode: ImageSourceMode): string {
  if (!IMG_TAG.test(html)) return html;
  const container = parseInertHtml(html);
  return rewriteImageSourcesIn(container, mdFilePath, mode) ? container.innerHTML : html;
}
