// What the reader's root needs from outside the page: the host's commands, the shell's
// dialogs and the clipboard. Tests hand the store their own.
import { writeClipboard } from '@/ipc/clipboard';
import { command } from '@/ipc/commands';
import type { PathMetadata, TextFileResult } from '@/ipc/records';
import { dialogs, openUrl, windowOps } from '@/ipc/shell';
import { DOCUMENT_FILE_FILTER } from '@/paths/documentFiles';
import { launchDocument } from '@/startup/launchDocument';

export interface ReaderServices {
  readTextFile(path: string): Promise<TextFileResult>;
  pathMetadata(path: string): Promise<PathMetadata>;
  openPathExternal(path: string): Promise<unknown>;
  takeLaunchFile(): Promise<string | null>;
  /** The open dialog for one Markdown or text file; null when cancelled. */
  chooseMarkdownFile(): Promise<string | null>;
  writeClipboard(text: string): Promise<void>;
  isFullscreen(): Promise<boolean>;
  setFullscreen(fullscreen: boolean): Promise<unknown>;
  openUrl(url: string): Promise<unknown>;
  newTabId(): string;
}

// Taken at load (see markdown/findInPage.ts for why globals are never looked up later).
const randomBytes =
  typeof crypto !== 'undefined' && typeof crypto.getRandomValues === 'function'
    ? crypto.getRandomValues.bind(crypto)
    : null;

/** A random version-4 UUID; works outside secure contexts, where randomUUID does not. */
export function randomUuid(): string {
  const bytes = new Uint8Array(16);
  if (randomBytes) randomBytes(bytes);
  else for (let i = 0; i < 16; i++) bytes[i] = Math.floor(Math.random() * 256);
  bytes[6] = (bytes[6]! & 0x0f) | 0x40;
  bytes[8] = (bytes[8]! & 0x3f) | 0x80;
  const hex = [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

export const hostReaderServices: ReaderServices = {
  readTextFile: launchDocument.readTextFile,
  pathMetadata: (path) => command('path_metadata', { path }),
  openPathExternal: (path) => command('open_path_external', { path }),
  takeLaunchFile: launchDocument.takeLaunchFile,
  chooseMarkdownFile: () => dialogs.openFile([DOCUMENT_FILE_FILTER]),
  writeClipboard,
  isFullscreen: () => windowOps.isFullscreen(),
  setFullscreen: (fullscreen) => windowOps.setFullscreen(fullscreen),
  openUrl,
  newTabId: randomUuid,
};
