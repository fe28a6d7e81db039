// The workspace tree as the host lists it, and the plain rules for finding and adding folders.
import type { WorkspaceNode } from '@/ipc/records';
import type { PathRules } from '@/paths/pathRules';

/** The node for `path` in the loaded part of the tree (folders not yet listed are not searched). */
export function findNode(node: WorkspaceNode, path: string, rules: PathRules): WorkspaceNode | null {
  if (rules.samePath(node.path, path)) return node;
  if (node.kind !== 'dir' || node.childrenLoaded === false) return null;
  for (const child of node.children ?? []) {
    const found = findNode(child, path, rules);
    if (found) return found;
  }
  return null;
}

/**
 * Adds a folder that a probe found to hold Markdown, unless it is there already: among the
 * folders, in lower-cased code-unit order, and always before the files.
 */
export function insertDirNode(parent: WorkspaceNode, path: string, rules: PathRules): void {
  const children = (parent.children ??= []);
  if (children.some((child) => child.kind === 'dir' && rules.samePath(child.path, path))) return;
  const name = rules.folderNameOf(path);
  const folder: WorkspaceNode = { kind: 'dir', name, path, childrenLoaded: false, expandable: true };
  const lower = name.toLowerCase();
  const at = children.findIndex((child) => child.kind === 'file' || child.name.toLowerCase() > lower);
  children.splice(at < 0 ? children.length : at, 0, folder);
}

/** How many probe passes one set of pending folders gets before the rest are given up. */
export function probePassLimit(pendingCount: number): number {
  return Math.max(50, Math.ceil(pendingCount / 4) + 20);
}
