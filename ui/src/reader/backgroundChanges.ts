// The host watches only the document in front. A document that changed on disk while its tab
// was behind is caught when the tab comes to the front: its file's size and time of last
// change, taken when it went behind, are compared with the file's now, and a difference
// raises the same prompt as a change reported for the tab in front; a file gone raises the
// removal prompt.
import type { DocumentChange, PathMetadata } from '@/ipc/records';
import type { DocumentTab } from './tabs';

export interface FileStamp {
  size: number;
  modifiedMs: number;
}

export function stampOf(metadata: PathMetadata): FileStamp | null {
  if (!metadata.is_file || metadata.size === undefined || metadata.modified_ms === undefined) return null;
  return { size: metadata.size, modifiedMs: metadata.modified_ms };
}

/** What coming to the front calls for: nothing, a changed file or a removed one. */
export function changeSince(taken: FileStamp, now: FileStamp | null): DocumentChange['kind'] | null {
  if (now === null) return 'removed';
  return now.size !== taken.size || now.modifiedMs !== taken.modifiedMs ? 'modified' : null;
}

export interface BackgroundChangeDeps {
  tabs(): readonly DocumentTab[];
  activeTab(): DocumentTab | null;
  pathMetadata(path: string): Promise<PathMetadata>;
  /** Raises the prompt for the tab in front, as a change the host reported would. */
  raise(change: DocumentChange): void;
}

export function createBackgroundChanges(deps: BackgroundChangeDeps) {
  // By tab id: the file as it was when that tab went behind.
  const stamps = new Map<string, Promise<FileStamp | null>>();

  async function currentStamp(path: string): Promise<FileStamp | null> {
    try {
      return stampOf(await deps.pathMetadata(path));
    } catch {
      return null;
    }
  }

  /** Call when the tab in front changes, with the ids of the one now and the one before. */
  async function onFrontChanged(now: string | null, before: string | null): Promise<void> {
    const behind = before === null ? undefined : deps.tabs().find((tab) => tab.id === before);
    if (behind) stamps.set(behind.id, currentStamp(behind.path));
    for (const id of stamps.keys()) {
      if (!deps.tabs().some((tab) => tab.id === id)) stamps.delete(id);
    }
    if (now === null) return;
    const taken = stamps.get(now);
    if (taken === undefined) return;
    stamps.delete(now);
    const was = await taken;
    const front = deps.activeTab();
    if (was === null || !front || front.id !== now) return;
    const kind = changeSince(was, await currentStamp(front.path));
    // Still in front once the answer is in: another switch makes this one moot.
    if (kind !== null && deps.activeTab()?.id === now) deps.raise({ kind, path: front.path });
  }

  return { onFrontChanged };
}
