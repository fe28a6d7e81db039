// The page's path rules, in the flavour of the platform the host reports. The flavour is
// chosen once: the platform cannot change while the page runs.
import { platform, type Platform } from '@/ipc/channel';
import type { PathFlavour } from './pathFlavour';
import { posixPaths } from './posixPaths';
import { windowsPaths } from './windowsPaths';

export type { PathFlavour } from './pathFlavour';
export { posixPaths, windowsPaths };

/** 'windows' takes the Windows rules; every other platform, and an unknown browser, POSIX. */
export function pathFlavourFor(hostPlatform: Platform): PathFlavour {
  return hostPlatform === 'windows' ? windowsPaths : posixPaths;
}

let chosen: PathFlavour | null = null;

/** The flavour of this page's platform. */
export function pagePaths(): PathFlavour {
  chosen ??= pathFlavourFor(platform());
  return chosen;
}

export function documentFolder(mdFilePath: string): string {
  return pagePaths().documentFolder(mdFilePath);
}

export function resolveDocumentRelativePath(mdFilePath: string, reference: string): string {
  return pagePaths().resolveDocumentRelativePath(mdFilePath, reference);
}

export function toFileUrl(path: string): string {
  return pagePaths().toFileUrl(path);
}
