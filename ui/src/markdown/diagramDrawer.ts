// What the diagram drawing frame offers the page that holds it. The frame runs the diagram
// library in a document of its own, so the style sheets the library writes while it draws and
// measures restyle only that small document, never the reader's.

export type DiagramTheme = 'default' | 'dark';

export type DrawResult = { svg: string } | { error: string };

export interface DiagramDrawer {
  /** Settles when the library is loaded; rejects if it cannot be. */
  readonly ready: Promise<void>;
  /** The drawing of one diagram's source (not yet sanitised), or why it could not be drawn. */
  draw(source: string, theme: DiagramTheme): Promise<DrawResult>;
}

/** The property of the frame's window that holds its drawer. */
export const DRAWER_PROPERTY = 'lorvaneDiagramDrawer';

/** The frame's page, served beside the reader's own. */
export const DRAWING_FRAME_PATH = '/diagram-frame.html';
