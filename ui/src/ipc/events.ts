// Everything the host sends to the page unasked, as one typed map: the two change events of
// the file system and the window's own notifications.
import { listen } from './channel';
import type { DocumentChange, SearchResultsEvent } from './records';

/** The updater's download of one update, named by its handle. */
export type UpdaterDownloadEvent =
  | { handle: number; event: 'started'; contentLength: number | null }
  | { handle: number; event: 'progress'; chunkLength: number }
  | { handle: number; event: 'finished' };

export interface HostEvents {
  'workspace-fs-changed': null;
  'document-fs-changed': DocumentChange;
  'window-close-requested': null;
  'window-resized': { width: number; height: number; maximized: boolean; fullscreen: boolean };
  'window-file-drop': { paths: string[] };
  /** An item of the window menu was chosen. */
  'menu-command': { id: string };
  'updater-download': UpdaterDownloadEvent;
  /** A batch of the workspace search's results. */
  'workspace-search-results': SearchResultsEvent;
}

/** Listens to one host event; returns the function that stops listening. */
export function onHostEvent<K extends keyof HostEvents>(
  event: K,
  handler: (payload: HostEvents[K]) => void,
): () => void {
  return listen<HostEvents[K]>(event, handler);
}
