// The shell's own services the page may use, as one typed map: operation → arguments →
// result. Each call is checked by the host against its permission table; anything outside it
// is refused there.
import { isDesktopShell, shellCall } from './channel';

type NoArgs = Record<string, never>;

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  directory?: boolean;
  multiple?: boolean;
  title?: string;
  filters?: FileFilter[];
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: FileFilter[];
}

export interface MessageDialogOptions {
  message: string;
  title?: string;
  kind?: 'info' | 'warning' | 'error';
  buttons?: 'ok' | 'yesNo';
}

/** One entry of the window menu as the shell builds it. "&" marks a label's mnemonic. */
export type NativeMenuNode =
  | { type: 'item'; id: string; label: string; accelerator?: string; enabled?: boolean }
  | { type: 'check'; id: string; label: string; accelerator?: string; enabled?: boolean; checked: boolean }
  | { type: 'separator' }
  | { type: 'submenu'; id: string; label: string; items: NativeMenuNode[]; enabled?: boolean }
  | { type: 'predefined'; role: 'quit' | 'copy' | 'select-all'; label: string; accelerator?: string };

/** Where the page leaves room for the menu bar, in page pixels, and the colours around it. */
export interface NativeMenuPlacement {
  x: number;
  y: number;
  height: number;
  foreground: string;
  background: string;
}

/** An update the shell's updater found; `handle` names it in the later calls. */
export interface UpdateOffer {
  handle: number;
  version: string;
  notes: string;
}

export interface ShellOperations {
  'app.name': { args: NoArgs; result: string };
  'app.version': { args: NoArgs; result: string };
  'app.identifier': { args: NoArgs; result: string };
  'window.is_maximized': { args: NoArgs; result: boolean };
  'window.is_fullscreen': { args: NoArgs; result: boolean };
  'window.set_title': { args: { title: string }; result: null };
  'window.minimize': { args: NoArgs; result: null };
  'window.toggle_maximize': { args: NoArgs; result: null };
  'window.start_dragging': { args: NoArgs; result: null };
  'window.set_fullscreen': { args: { fullscreen: boolean }; result: null };
  'window.close': { args: NoArgs; result: null };
  'window.destroy': { args: NoArgs; result: null };
  'window.intercept_close': { args: { intercept: boolean }; result: null };
  'opener.open_url': { args: { url: string }; result: null };
  'dialog.open': { args: OpenDialogOptions; result: string | string[] | null };
  'dialog.save': { args: SaveDialogOptions; result: string | null };
  'dialog.message': { args: MessageDialogOptions; result: boolean };
  'menu.set': { args: { menus: NativeMenuNode[] }; result: { width: number; height: number } };
  'menu.set_checked': { args: { checks: Record<string, boolean> }; result: null };
  'menu.checked_items': { args: NoArgs; result: string[] };
  'menu.place': { args: NativeMenuPlacement; result: { width: number; height: number } };
  'updater.check': { args: NoArgs; result: UpdateOffer | null };
  'updater.download': { args: { handle: number }; result: null };
  'updater.install': { args: { handle: number }; result: null };
  'updater.close': { args: { handle: number }; result: null };
}

export type ShellOperation = keyof ShellOperations;

/** Calls one shell service; resolves with its result or rejects with the shell's message. */
export function shell<K extends ShellOperation>(
  operation: K,
  ...args: ShellOperations[K]['args'] extends NoArgs ? [] : [ShellOperations[K]['args']]
): Promise<ShellOperations[K]['result']> {
  return shellCall<ShellOperations[K]['result']>(operation, (args[0] ?? {}) as Record<string, unknown>);
}

/** Opens a URL of one of the opener's schemes (see linkSchemes.ts) with the default program. */
export function openUrl(url: string): Promise<null> {
  return shell('opener.open_url', { url });
}

/**
 * The URL through which the web view may load a local file: the asset scheme plus the
 * percent-encoded absolute path. Outside the desktop shell there is no such scheme.
 */
export function convertFileSrc(absolutePath: string): string {
  return `asset://localhost/${encodeURIComponent(absolutePath)}`;
}

export const windowOps = {
  minimize: () => shell('window.minimize'),
  toggleMaximize: () => shell('window.toggle_maximize'),
  isMaximized: () => shell('window.is_maximized'),
  setFullscreen: (fullscreen: boolean) => shell('window.set_fullscreen', { fullscreen }),
  isFullscreen: () => shell('window.is_fullscreen'),
  setTitle: (title: string) => shell('window.set_title', { title }),
  close: () => shell('window.close'),
  destroy: () => shell('window.destroy'),
  interceptClose: (intercept: boolean) => shell('window.intercept_close', { intercept }),
};

function singlePath(result: string | string[] | null): string | null {
  if (typeof result === 'string') return result;
  if (Array.isArray(result)) return result[0] ?? null;
  return null;
}

export const dialogs = {
  /** One file, or null when the dialog was cancelled. */
  openFile: async (filters: FileFilter[]) =>
    singlePath(await shell('dialog.open', { multiple: false, directory: false, filters })),
  /** One folder, or null when the dialog was cancelled. */
  pickFolder: async () => singlePath(await shell('dialog.open', { multiple: false, directory: true })),
  saveFile: (options: SaveDialogOptions) => shell('dialog.save', options),
  /** A Yes/No question; true for Yes. */
  ask: (message: string, title?: string) =>
    shell('dialog.message', { message, title, kind: 'warning', buttons: 'yesNo' }),
};

export const nativeMenuOps = {
  /** Replaces the whole window menu; answers the menu bar's size in page pixels. */
  install: (menus: NativeMenuNode[]) => shell('menu.set', { menus }),
  /** Sets the marks of the installed menu's check items in place. */
  setChecked: (checks: Record<string, boolean>) => shell('menu.set_checked', { checks }),
  /** Places and styles the menu bar; answers its size in that style. */
  place: (placement: NativeMenuPlacement) => shell('menu.place', placement),
};

export const appInfo = {
  name: () => shell('app.name'),
  version: () => shell('app.version'),
  identifier: () => shell('app.identifier'),
};

export { isDesktopShell };
