// The workspace's services in the desktop shell: the host's scanning and watching commands,
// the folder dialog and the change event.
import { command } from '@/ipc/commands';
import { onHostEvent } from '@/ipc/events';
import { dialogs } from '@/ipc/shell';
import type { WorkspaceServices } from './workspaceStore';

export const hostWorkspaceServices: WorkspaceServices = {
  scanRoot: (root) => command('scan_workspace_root', { root }),
  listDir: (path) => command('list_workspace_dir', { path }),
  probeSubdirs: (parent, subdirs) => command('probe_workspace_subdirs', { parent, subdirs }),
  findFirstMarkdown: (root) => command('find_first_markdown', { root }),
  syncWatch: (roots) => command('sync_workspace_watch', { roots }),
  pickFolder: () => dialogs.pickFolder(),
  onChanged: (handler) => onHostEvent('workspace-fs-changed', handler),
};
