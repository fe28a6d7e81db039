// Windows flavour: backslash and forward slash both separate, a drive letter anchors a path.
import { appendReference, encodeUrlSegment, type FolderSegments, type PathFlavour } from './pathFlavour';

const DRIVE_PREFIX = /^[A-Za-z]:/;

function toBackslashes(path: string): string {
  return path.replace(/\//g, '\\');
}

function nonEmptySegments(text: string): string[] {
  return text.split('\\').filter((segment) => segment !== '');
}

function documentFolder(mdFilePath: string): string {
  const path = toBackslashes(mdFilePath);
  const lastSeparator = path.lastIndexOf('\\');
  if (lastSeparator <= 0) return '.';
  return path.slice(0, lastSeparator);
}

// A network folder (\\server\share\...) keeps "\\server\share" as its anchor and a folder
// rooted without a drive keeps its root, so images next to such documents still resolve to
// the same place instead of to a path relative to nothing.
function splitFolder(folder: string): FolderSegments {
  const drive = DRIVE_PREFIX.exec(folder);
  if (drive) {
    return {
      segments: [drive[0], ...nonEmptySegments(folder.slice(drive[0].length))],
      anchorNeedsSeparator: true,
    };
  }
  if (folder.startsWith('\\\\')) {
    const rest = nonEmptySegments(folder);
    const share = rest.slice(0, 2).join('\\');
    if (share !== '') {
      return { segments: [`\\\\${share}`, ...rest.slice(2)], anchorNeedsSeparator: true };
    }
  }
  if (folder.startsWith('\\')) {
    return { segments: ['', ...nonEmptySegments(folder)], anchorNeedsSeparator: true };
  }
  const segments = nonEmptySegments(folder);
  return { segments: segments.length > 0 ? segments : ['.'], anchorNeedsSeparator: false };
}

function resolveDocumentRelativePath(mdFilePath: string, reference: string): string {
  const folder = splitFolder(documentFolder(mdFilePath));
  return appendReference(folder, reference.split(/[\\/]/), '\\');
}

function toFileUrl(path: string): string {
  const segments = toBackslashes(path).split('\\');
  const encoded = segments.map((segment, index) =>
    index === 0 && /^[A-Za-z]:$/.test(segment) ? segment : encodeUrlSegment(segment),
  );
  return `file:///${encoded.join('/')}`;
}

export const windowsPaths: PathFlavour = {
  name: 'windows',
  documentFolder,
  resolveDocumentRelativePath,
  toFileUrl,
  displayPath: (path) => path.replace(/\//g, '\\'),
};
