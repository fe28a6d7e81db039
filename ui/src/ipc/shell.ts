// The shell's own services the page may use. Each call is checked by the host against its
// permission table; anything outside it is refused there.
import { isDesktopShell, shellCall } from './channel';

/** Opens an http, https or mailto URL with the desktop's default program. */
export function openUrl(url: string): Promise<void> {
  return shellCall<void>('opener.open_url', { url });
}

/**
 * The URL through which the web view may load a local file: the asset scheme plus the
 * percent-encoded absolute path. Outside the desktop shell there is no such scheme.
 */
export function convertFileSrc(absolutePath: string): string {
  return `asset://localhost/${encodeURIComponent(absolutePath)}`;
}

export const windowOps = {
  minimize: () => shellCall<void>('window.minimize'),
  toggleMaximize: () => shellCall<void>('window.toggle_maximize'),
  isMaximized: () => shellCall<boolean>('window.is_maximized'),
  setFullscreen: (fullscreen: boolean) => shellCall<void>('window.set_fullscreen', { fullscreen }),
  isFullscreen: () => shellCall<boolean>('window.is_fullscreen'),
  setTitle: (title: string) => shellCall<void>('window.set_title', { title }),
  close: () => shellCall<void>('window.close'),
};

export const appInfo = {
  name: () => shellCall<string>('app.name'),
  version: () => shellCall<string>('app.version'),
  identifier: () => shellCall<string>('app.identifier'),
};

export { isDesktopShell };
