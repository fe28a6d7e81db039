// What the workspace context menu does with a path: show a folder in the file manager, or
// copy the path.
import { isDesktopShell } from '@/ipc/channel';
import { command } from '@/ipc/commands';
import { writeClipboard } from '@/ipc/clipboard';
import { WORKSPACE_MESSAGES } from './messages';

export async function showFolderInFileManager(path: string): Promise<void> {
  if (!isDesktopShell()) throw new Error(WORKSPACE_MESSAGES.explorerDesktopOnly);
  await command('open_path_external', { path });
}

export function copyPathText(path: string): Promise<void> {
  return writeClipboard(path);
}
