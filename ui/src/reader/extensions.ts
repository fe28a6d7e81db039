// The places where the reader's later features plug into its root. Each member starts as a
// named, empty seam; the feature that owns it replaces it through `ReaderStore.extend`.
import type { WorkspaceRootRecord } from './session';

export interface ReaderExtensions {
  /** Workspace panel: puts the stored roots back, waiting until they are listed. */
  restoreWorkspaceFromSession(roots: WorkspaceRootRecord[]): Promise<void>;
  /** Workspace panel: the roots as the session stores them. */
  rootsForPersist(): WorkspaceRootRecord[];
  /** Workspace panel: adds a folder as a root (the folder picker and a dropped folder). */
  openFolderPath(path: string): Promise<void>;
  /** Workspace panel: the folder picker. */
  openFolderDialog(): Promise<void>;
  /** Workspace panel: follows changes under the roots; returns the function that stops. */
  listenWorkspaceChanges(): () => void;
  /** Change prompts: follows changes of the open document; returns the function that stops. */
  listenDocumentChanges(): () => void;
  /** Change prompts: tells the host which document to watch (empty: none). */
  syncDocumentWatch(path: string): void;
  /** Preferences: applies the stored theme before anything is drawn. */
  applyThemePrefs(): void;
  /** Preferences: puts care mode back on when it was on at the last run. */
  applyCareModeAtStartup(): void;
  /** Menus: builds the native window menu (with the recent files) and installs it. */
  rebuildNativeMenu(): Promise<void>;
  /** Keyboard: installs the shortcuts; returns the function that removes them. */
  installShortcuts(): () => void;
  /** Update: the one check a few seconds after start; returns the function that cancels it. */
  scheduleStartupUpdateCheck(): () => void;
}

const nothing = () => {};

export function emptyExtensions(): ReaderExtensions {
  return {
    restoreWorkspaceFromSession: async () => {},
    rootsForPersist: () => [],
    openFolderPath: async () => {},
    openFolderDialog: async () => {},
    listenWorkspaceChanges: () => nothing,
    listenDocumentChanges: () => nothing,
    syncDocumentWatch: nothing,
    applyThemePrefs: nothing,
    applyCareModeAtStartup: nothing,
    rebuildNativeMenu: async () => {},
    installShortcuts: () => nothing,
    scheduleStartupUpdateCheck: () => nothing,
  };
}
