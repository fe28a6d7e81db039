// The reading session: open tabs, the active one, workspace roots and panel visibility.
import { isRecord, onlyStrings, persistedRecord, STORAGE_KEYS } from '@/storage/persisted';

export interface WorkspaceRootRecord {
  path: string;
  expandedPaths: string[];
}

export interface ReaderSession {
  version: 1;
  tabPaths: string[];
  activeTabPath: string | null;
  workspaceRoots: WorkspaceRootRecord[];
  fileTree: boolean;
  toc: boolean;
}

function readRoots(stored: Record<string, unknown>): WorkspaceRootRecord[] {
  if (Array.isArray(stored.workspaceRoots)) {
    return stored.workspaceRoots
      .filter((entry): entry is Record<string, unknown> => isRecord(entry) && typeof entry.path === 'string')
      .map((entry) => ({ path: entry.path as string, expandedPaths: onlyStrings(entry.expandedPaths) }));
  }
  // Records from before multi-root workspaces kept one root under another name.
  const single = stored.workspaceRoot;
  return typeof single === 'string' && single !== '' ? [{ path: single, expandedPaths: [] }] : [];
}

/** The session a stored value holds, or null when it holds none worth restoring. */
export function parseSession(stored: unknown): ReaderSession | null {
  if (!isRecord(stored) || stored.version !== 1 || !Array.isArray(stored.tabPaths)) return null;
  return {
    version: 1,
    tabPaths: onlyStrings(stored.tabPaths),
    activeTabPath: typeof stored.activeTabPath === 'string' ? stored.activeTabPath : null,
    workspaceRoots: readRoots(stored),
    fileTree: stored.fileTree !== false,
    toc: stored.toc !== false,
  };
}

export const sessionRecord = persistedRecord<ReaderSession | null>(STORAGE_KEYS.session, parseSession);
