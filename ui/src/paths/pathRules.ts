// How the page compares and walks paths, in the flavour of the host's platform: one folder or
// file written two ways is one root, one open tab, one watched document.
import { pagePaths } from '@/paths/pagePaths';

export interface PathRules {
  /** The comparison key of a path. */
  normalizePathKey(path: string): string;
  samePath(a: string, b: string): boolean;
  /** Whether `path` is `base` or lies below it. */
  isSameOrUnder(path: string, base: string): boolean;
  /** Whether the path is a whole disk (a drive root, or "/"). */
  isDriveRoot(path: string): boolean;
  /** The last folder name of a path. */
  folderNameOf(path: string): string;
  /** The folders from `root` down to `target`, both included; empty when it lies elsewhere. */
  pathChain(root: string, target: string): string[];
}

const toBackslashes = (path: string) => path.replace(/\//g, '\\');
const isBareDrive = (path: string) => /^[A-Za-z]:$/.test(path);

// Windows folds only ASCII letters when it compares names.
const foldAscii = (text: string) => text.replace(/[A-Z]/g, (c) => c.toLowerCase());

function windowsKey(path: string): string {
  return foldAscii(toBackslashes(path).replace(/\\+$/, ''));
}

function windowsIsSameOrUnder(path: string, base: string): boolean {
  const key = windowsKey(path);
  const baseKey = windowsKey(base);
  // A bare drive ("c:") becomes its root ("c:\\") like any other folder.
  return key === baseKey || key.startsWith(`${baseKey}\\`);
}

export const windowsPathRules: PathRules = {
  normalizePathKey: windowsKey,
  samePath: (a, b) => windowsKey(a) === windowsKey(b),
  isSameOrUnder: windowsIsSameOrUnder,
  isDriveRoot: (path) => /^[A-Za-z]:\\?$/.test(toBackslashes(path)),
  folderNameOf: (path) => {
    const trimmed = toBackslashes(path).replace(/\\+$/, '');
    return trimmed.slice(trimmed.lastIndexOf('\\') + 1);
  },
  pathChain: (root, target) => {
    if (!windowsIsSameOrUnder(target, root)) return [];
    const first = toBackslashes(root);
    if (windowsKey(root) === windowsKey(target)) return [first];
    const rootLength = first.replace(/\\+$/, '').length;
    const rest = toBackslashes(target).slice(rootLength).replace(/^\\+/, '');
    const chain = [first];
    for (const piece of rest.split('\\').filter((p) => p !== '')) {
      const previous = chain[chain.length - 1]!;
      const folder = isBareDrive(previous) ? `${previous}\\` : previous;
      chain.push(folder.endsWith('\\') ? folder + piece : `${folder}\\${piece}`);
    }
    return chain;
  },
};

// "/" is the only separator and names keep their case; the root "/" keeps its slash.
function posixKey(path: string): string {
  const cut = path.replace(/\/+$/, '');
  return cut === '' && path.startsWith('/') ? '/' : cut;
}

function posixIsSameOrUnder(path: string, base: string): boolean {
  const key = posixKey(path);
  const baseKey = posixKey(base);
  if (key === baseKey) return true;
  return key.startsWith(baseKey === '/' ? '/' : `${baseKey}/`);
}

export const posixPathRules: PathRules = {
  normalizePathKey: posixKey,
  samePath: (a, b) => posixKey(a) === posixKey(b),
  isSameOrUnder: posixIsSameOrUnder,
  isDriveRoot: (path) => posixKey(path) === '/',
  folderNameOf: (path) => {
    const key = posixKey(path);
    return key === '/' ? '/' : key.slice(key.lastIndexOf('/') + 1);
  },
  pathChain: (root, target) => {
    if (!posixIsSameOrUnder(target, root)) return [];
    if (posixKey(root) === posixKey(target)) return [root];
    const rootKey = posixKey(root);
    const rest = posixKey(target).slice(rootKey.length);
    const chain = [root];
    let folder = rootKey;
    for (const piece of rest.split('/').filter((p) => p !== '')) {
      folder = folder === '/' ? `/${piece}` : `${folder}/${piece}`;
      chain.push(folder);
    }
    return chain;
  },
};

/** The rules of this page's platform. */
export function pathRules(): PathRules {
  return pagePaths().name === 'windows' ? windowsPathRules : posixPathRules;
}
