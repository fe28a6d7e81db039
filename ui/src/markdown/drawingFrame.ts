// The page's side of the drawing frame: one hidden frame, made the first time a diagram is
// drawn and kept from then on. It has a real size, the window's width (diagrams that fill their
// container, such as Gantt charts, are drawn as wide as they were in the reader's own body), so
// the library can lay out and measure text in it. It stays inside the viewport, behind the
// page and unpainted: the browser slows the timers of a frame outside the viewport to one
// turn a second or so, and a drawing waits on several. It takes no focus, pointer or place in
// the accessibility tree.
import { DRAWER_PROPERTY, DRAWING_FRAME_PATH, type DiagramDrawer } from './diagramDrawer';

let opening: Promise<DiagramDrawer> | null = null;

function openFrame(): Promise<DiagramDrawer> {
  return new Promise((resolve, reject) => {
    const frame = document.createElement('iframe');
    frame.className = 'md-diagram-frame';
    frame.tabIndex = -1;
    frame.setAttribute('aria-hidden', 'true');
    const width = Math.max(document.documentElement.clientWidth, 800);
    frame.style.cssText = `position:fixed;left:0;top:0;width:${width}px;height:600px;border:0;visibility:hidden;pointer-events:none;z-index:-1`;
    frame.addEventListener(
      'load',
      () => {
        // Its own property only: an element's id in the frame's document never stands in for it.
        const drawer = frame.contentWindow
          ? (Object.getOwnPropertyDescriptor(frame.contentWindow, DRAWER_PROPERTY)?.value as
              DiagramDrawer | undefined)
          : undefined;
        if (typeof drawer?.draw !== 'function') {
          frame.remove();
          reject(new Error('the drawing frame offers no drawer'));
          return;
        }
        drawer.ready.then(
          () => resolve(drawer),
          (reason: unknown) => {
            frame.remove();
            reject(reason instanceof Error ? reason : new Error(String(reason)));
          },
        );
      },
      { once: true },
    );
    frame.src = DRAWING_FRAME_PATH;
    document.body.append(frame);
  });
}

/** The frame's drawer, opening the frame on the first call; a frame that failed is tried anew. */
export function drawingFrame(): Promise<DiagramDrawer> {
  opening ??= openFrame().catch((reason: unknown) => {
    opening = null;
    throw reason;
  });
  return opening;
}
