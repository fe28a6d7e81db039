// The update flow's pure parts: the release notes as lines, the sentences it shows and the
// download's percentage.
import { UPDATE_MESSAGES as M } from './updateMessages';

export interface UpdateInfo {
  version: string;
  notes: string[];
}

export type UpdateCheckResult =
  | { status: 'available'; info: UpdateInfo }
  | { status: 'upToDate'; remoteVersion: string }
  | { status: 'dismissed'; info: UpdateInfo }
  | { status: 'error'; message: string };

/** The release notes as the list shows them: trimmed lines, blank ones dropped. */
export function notesLines(notes: string | null | undefined): string[] {
  if (!notes) return [];
  return notes
    .trim()
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== '');
}

/** The sentence a manual check leaves in the About dialog. */
export function updateFeedbackText(result: UpdateCheckResult): string {
  switch (result.status) {
    case 'available':
    case 'dismissed':
      return M.foundBefore + result.info.version + M.foundAfter;
    case 'upToDate':
      return M.upToDateBefore + result.remoteVersion + M.upToDateAfter;
    case 'error':
      return result.message;
  }
}

/** The status bar's update label; empty when there is nothing to say. */
export function updateActivityText(state: {
  downloading: boolean;
  percent: number | null;
  downloaded: boolean;
  info: UpdateInfo | null;
}): string {
  if (state.downloading) {
    return state.percent === null ? M.downloadingUnknown : `${M.downloadingPercent} ${state.percent}%`;
  }
  if (state.downloaded && state.info) return `v${state.info.version}${M.downloadedSuffix}`;
  return '';
}

/** The rail's tooltip and accessible name for the About button. */
export function aboutTooltipText(info: UpdateInfo | null): string {
  return info ? M.updateTooltipBefore + info.version + M.updateTooltipAfter : M.aboutTooltip;
}

/** The download's progress as the events report it. */
export interface DownloadProgress {
  total: number | null;
  received: number;
  percent: number | null;
}

export function startedProgress(total: number | null): DownloadProgress {
  const known = total !== null && Number.isFinite(total) && total > 0;
  return { total: known ? total : null, received: 0, percent: known ? 0 : null };
}

export function progressAfterChunk(progress: DownloadProgress, chunkLength: number): DownloadProgress {
  const received = progress.received + Math.max(0, chunkLength);
  if (progress.total === null || progress.total <= 0) return { ...progress, received };
  return { ...progress, received, percent: Math.min(100, Math.round((received / progress.total) * 100)) };
}

export function errorMessage(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}
