// The reader's commands by id, as the in-page menu and the keyboard name them, and the one
// dispatcher that runs them. The native window menu calls the same actions directly.

/** The root's operations every command surface reaches. */
export interface MenuActions {
  openMarkdown(): void;
  openFolder(): void;
  openFilePath(path: string): void;
  closeTab(): void;
  findInDocument(): void;
  openInExternalEditor(): void;
  toggleFileTree(): void;
  toggleToc(): void;
  setColorTheme(themeId: string): void;
  toggleFlushParagraph(): void;
  toggleKeepLineBreaks(): void;
  toggleCareMode(): void;
  zoomIn(): void;
  zoomOut(): void;
  zoomReset(): void;
  setReaderWidth(mode: string): void;
  toggleFullscreen(): void;
  openWebsite(): void;
  exportPdf(): void;
}

export const COLOR_THEME_PREFIX = 'color-theme-';

/** What a command needs besides the actions: closing the in-page menu and the theme ids. */
export interface MenuCommandContext {
  closeMenu(): void;
  isThemeId(id: string): boolean;
}

const SIMPLE_COMMANDS: Record<string, (actions: MenuActions) => void> = {
  'file-open-md': (a) => a.openMarkdown(),
  'file-open-folder': (a) => a.openFolder(),
  'file-close-tab': (a) => a.closeTab(),
  'export-pdf': (a) => a.exportPdf(),
  'edit-find': (a) => a.findInDocument(),
  'edit-external': (a) => a.openInExternalEditor(),
  'view-file-tree': (a) => a.toggleFileTree(),
  'view-toc': (a) => a.toggleToc(),
  'view-fullscreen': (a) => a.toggleFullscreen(),
  'view-zoom-in': (a) => a.zoomIn(),
  'view-zoom-out': (a) => a.zoomOut(),
  'view-zoom-reset': (a) => a.zoomReset(),
  'theme-flush-paragraph': (a) => a.toggleFlushParagraph(),
  'theme-keep-line-breaks': (a) => a.toggleKeepLineBreaks(),
  'view-care-mode': (a) => a.toggleCareMode(),
  'help-website': (a) => a.openWebsite(),
};

/** Closes the in-page menu, then runs the command `id`; an unknown id does nothing more. */
export function runMenuCommand(id: string, actions: MenuActions, context: MenuCommandContext): void {
  context.closeMenu();
  const simple = Object.hasOwn(SIMPLE_COMMANDS, id) ? SIMPLE_COMMANDS[id] : undefined;
  if (simple) {
    simple(actions);
    return;
  }
  if (id.startsWith(COLOR_THEME_PREFIX)) {
    const themeId = id.slice(COLOR_THEME_PREFIX.length);
    if (context.isThemeId(themeId)) actions.setColorTheme(themeId);
  }
}
