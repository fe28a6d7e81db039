// Where a link in a rendered document leads. Only links to other Markdown or text documents
// move the reader; web and mail links go to the desktop's default program; everything else
// (folders, other local files, file: URLs, other schemes) does nothing.
import { DOCUMENT_LINK_SCHEMES, hasScheme } from '@/ipc/linkSchemes';
import { decodePercentEscapes } from './percentDecode';

export type LinkTarget =
  /** An empty or `#…` link: the web view's own jump within the document. */
  | { kind: 'in-page' }
  | { kind: 'external'; url: string }
  /** `path` is resolved; `fragment` is decoded, empty when the link names none. */
  | { kind: 'document'; path: string; fragment: string }
  | { kind: 'none' };

const DOCUMENT_EXTENSION = /\.(?:md|markdown|txt)$/i;
// Any scheme, and on Windows a drive letter, which reads like one: never a relative link.
const ANY_SCHEME = /^[a-z][a-z0-9+.-]*:/i;

export type ResolvePath = (mdFilePath: string, reference: string) => string;

function splitFragment(reference: string): { path: string; fragment: string } {
  const hash = reference.indexOf('#');
  const beforeHash = hash < 0 ? reference : reference.slice(0, hash);
  const fragment = hash < 0 ? '' : reference.slice(hash + 1);
  const query = beforeHash.indexOf('?');
  return { path: query < 0 ? beforeHash : beforeHash.slice(0, query), fragment };
}

/**
 * The target of `href` in the document at `mdFilePath` (none without a document path).
 * `resolve` resolves a decoded relative reference with the rules images use.
 */
export function documentLinkTarget(
  href: string,
  mdFilePath: string | undefined,
  resolve: ResolvePath,
): LinkTarget {
  const value = href.trim();
  if (value === '' || value.startsWith('#')) return { kind: 'in-page' };
  if (hasScheme(value, DOCUMENT_LINK_SCHEMES)) return { kind: 'external', url: value };
  if (ANY_SCHEME.test(value) || value.startsWith('//') || value.startsWith('\\\\')) return { kind: 'none' };
  if (mdFilePath === undefined || mdFilePath.trim() === '') return { kind: 'none' };
  const { path, fragment } = splitFragment(value);
  // Markdown link targets arrive percent-encoded while files carry their real names.
  const decoded = decodePercentEscapes(path);
  if (!DOCUMENT_EXTENSION.test(decoded) || decoded.includes('\0')) return { kind: 'none' };
  return { kind: 'document', path: resolve(mdFilePath, decoded), fragment: decodePercentEscapes(fragment) };
}
