// POSIX flavour: "/" is the only separator (a backslash is an ordinary file-name character)
// and the root "/" anchors absolute paths.
import { appendReference, encodeUrlSegment, type FolderSegments, type PathFlavour } from './pathFlavour';

function documentFolder(mdFilePath: string): string {
  const lastSeparator = mdFilePath.lastIndexOf('/');
  if (lastSeparator < 0) return '.';
  if (lastSeparator === 0) return '/';
  return mdFilePath.slice(0, lastSeparator);
}

function splitFolder(folder: string): FolderSegments {
  const segments = folder.split('/').filter((segment) => segment !== '');
  // The empty first segment stands for the root: joined with "/" it gives the leading slash.
  if (folder.startsWith('/')) return { segments: ['', ...segments], anchorNeedsSeparator: true };
  return { segments: segments.length > 0 ? segments : ['.'], anchorNeedsSeparator: false };
}

function resolveDocumentRelativePath(mdFilePath: string, reference: string): string {
  const folder = splitFolder(documentFolder(mdFilePath));
  return appendReference(folder, reference.split('/'), '/');
}

function toFileUrl(path: string): string {
  const relativeToRoot = path.startsWith('/') ? path.slice(1) : path;
  return `file:///${relativeToRoot.split('/').map(encodeUrlSegment).join('/')}`;
}

export const posixPaths: PathFlavour = {
  name: 'posix',
  documentFolder,
  resolveDocumentRelativePath,
  toFileUrl,
  // A backslash is an ordinary character of a POSIX name; nothing is rewritten.
  displayPath: (path) => path,
};
