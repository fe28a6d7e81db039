// The workspace controller for a view: the store on the host's services, with its change
// listener removed when the view goes.
import { onBeforeUnmount } from 'vue';
import { isDesktopShell } from '@/ipc/channel';
import { hostWorkspaceServices } from './services';
import { pathRules } from '@/paths/pathRules';
import { createWorkspaceStore, type WorkspaceOptions, type WorkspaceStore } from './workspaceStore';

export function useWorkspace(options: WorkspaceOptions): WorkspaceStore {
  const workspace = createWorkspaceStore(hostWorkspaceServices, options, pathRules, isDesktopShell);
  onBeforeUnmount(workspace.teardownWorkspaceFsListener);
  return workspace;
}
