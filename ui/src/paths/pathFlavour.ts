// The rules a page path module needs from a platform: where a document's folder is, how an
// image reference resolves against it and how a local path becomes a file URL.

export interface PathFlavour {
  readonly name: 'windows' | 'posix';
  /** The folder of a document path; a single dot when the path names no folder. */
  documentFolder(mdFilePath: string): string;
  /** Resolves `reference` against the folder of `mdFilePath`, always as a relative reference. */
  resolveDocumentRelativePath(mdFilePath: string, reference: string): string;
  /** A `file:///` URL for a path, each segment percent-encoded. */
  toFileUrl(path: string): string;
  /** A path as the user reads it (the status bar): in the platform's own separators. */
  displayPath(path: string): string;
}

/**
 * A folder split for resolution. The first segment is the anchor that ".." never removes (a
 * drive, a root marker, a share, or the first folder of a relative path).
 */
export interface FolderSegments {
  segments: string[];
  /** Whether a lone anchor still needs a trailing separator to name a folder (C:\, /). */
  anchorNeedsSeparator: boolean;
}

/** Appends the pieces of a reference to folder segments, keeping the anchor. */
export function appendReference(
  folder: FolderSegments,
  pieces: readonly string[],
  separator: string,
): string {
  const segments = [...folder.segments];
  for (const piece of pieces) {
    if (piece === '' || piece === '.') continue;
    if (piece === '..') {
      if (segments.length > 1) segments.pop();
      continue;
    }
    segments.push(piece);
  }
  if (segments.length === 0) return '.';
  const joined = segments.join(separator);
  if (segments.length === 1 && folder.anchorNeedsSeparator) return joined + separator;
  return joined;
}

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

/**
 * Percent-encodes one path segment for a URL, "!" included. A lone surrogate (which
 * encodeURIComponent refuses with an exception) becomes U+FFFD instead.
 */
export function encodeUrlSegment(segment: string): string {
  return encodeURIComponent(segment.replace(LONE_SURROGATE, '\uFFFD')).replace(/!/g, '%21');
}
