// Draws the diagrams the renderer marked (`.md-diagram`, source as text) with Mermaid, which
// runs in a hidden drawing frame of its own (`drawingFrame.ts`), made the first time a document
// holds a diagram: the style sheets Mermaid writes while it draws would otherwise make the
// browser restyle the whole reader once per diagram. Mermaid runs with its strict security
// level and SVG text labels (no HTML inside the drawing), a document's %%{init}%% cannot change
// either, and the SVG it returns is sanitised here before it reaches the page. Diagrams are
// drawn one at a time after the text is shown, with a frame between two, and hold the page's
// turn while they load and draw (`frameTurns.ts`); one that fails shows its source and a
// one-line reason.
import { escapeHtml } from './codeBlockParts';
import type { DiagramDrawer, DiagramTheme } from './diagramDrawer';
import { drawingFrame } from './drawingFrame';
import { afterNextFrame, holdTurn } from './frameTurns';
import { parseInertHtml } from './inertHtml';
import { sanitizeDiagramSvg } from './sanitize';

export type { DiagramTheme } from './diagramDrawer';
export { mermaidConfig } from './mermaidConfig';

const PENDING = '.md-diagram:not([data-drawn])';
const THEME_ATTRIBUTE = 'data-diagram-theme';
/** Each drawn diagram's source, to draw it again in another theme. */
const sources = new WeakMap<Element, string>();

const nextTask = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));

/** The drawing of one diagram's source, sanitised, or why it could not be drawn. */
export async function drawDiagram(
  drawer: DiagramDrawer,
  source: string,
  theme: DiagramTheme,
): Promise<{ svg: string } | { error: string }> {
  const result = await drawer.draw(source, theme);
  // The drawing took a task of its own in the frame; sanitising and placing it takes another.
  await nextTask();
  return 'svg' in result ? { svg: sanitizeDiagramSvg(result.svg) } : { error: result.error };
}

function failedHtml(source: string, error: string): string {
  return (
    `<p class="md-diagram-error">图表无法绘制：${escapeHtml(error)}</p>` +
    `<pre class="md-diagram-source"><code>${escapeHtml(source)}</code></pre>`
  );
}

/** The theme that suits the page the diagram is drawn on. */
export function pageDiagramTheme(): DiagramTheme {
  const scheme = getComputedStyle(document.documentElement).colorScheme;
  return scheme.includes('dark') ? 'dark' : 'default';
}

/**
 * Draws every diagram below `root` not yet drawn, one per task, in `theme` or else the theme of
 * the page at the moment each is drawn; resolves when all are done. If the library cannot be
 * loaded, the diagrams stay as their source.
 */
export async function drawDiagramsIn(root: ParentNode, theme?: DiagramTheme): Promise<void> {
  if (root.querySelector(PENDING) === null) return;
  if (theme === undefined) followPageTheme();
  let drawer: DiagramDrawer;
  try {
    // Loading the library is the costliest step of all, and the first drawing the next.
    drawer = await holdTurn(drawingFrame);
  } catch {
    return;
  }
  for (;;) {
    const element = root.querySelector(PENDING);
    if (!element) return;
    element.setAttribute('data-drawn', '');
    const source = sources.get(element) ?? element.textContent ?? '';
    sources.set(element, source);
    // A frame between two drawings lets the document's next slice in.
    await afterNextFrame();
    const drawnIn = theme ?? pageDiagramTheme();
    const result = await holdTurn(() => drawDiagram(drawer, source, drawnIn));
    if ('svg' in result) {
      element.innerHTML = result.svg;
      element.setAttribute(THEME_ATTRIBUTE, drawnIn);
    } else {
      element.classList.add('md-diagram-failed');
      element.innerHTML = failedHtml(source, result.error);
    }
  }
}

/**
 * Draws again, in `theme`, every diagram below `root` drawn in another one, so a dark page
 * never keeps a light drawing (and the reverse); resolves when all are done.
 */
export async function redrawDiagramsIn(
  root: ParentNode,
  theme: DiagramTheme = pageDiagramTheme(),
): Promise<void> {
  for (const element of root.querySelectorAll(`.md-diagram[${THEME_ATTRIBUTE}]`)) {
    const source = sources.get(element);
    if (source === undefined || element.getAttribute(THEME_ATTRIBUTE) === theme) continue;
    element.removeAttribute(THEME_ATTRIBUTE);
    element.removeAttribute('data-drawn');
    element.textContent = source;
  }
  await drawDiagramsIn(root);
}

let followed = false;

/**
 * From the first call on, the page's drawn diagrams follow its colour theme: the root's theme
 * attributes are watched, and a change of light to dark (or back) draws them again.
 */
export function followPageTheme(): void {
  if (followed || typeof MutationObserver === 'undefined') return;
  followed = true;
  let current = pageDiagramTheme();
  new MutationObserver(() => {
    const now = pageDiagramTheme();
    if (now === current) return;
    current = now;
    void redrawDiagramsIn(document, now);
  }).observe(document.documentElement, {
    attributes: true,
    attributeFilter: ['data-color-theme', 'data-system-scheme'],
  });
}

/** Rendered HTML with its diagrams drawn (light), for the PDF export. */
export async function drawDiagramsHtml(html: string): Promise<string> {
  if (!html.includes('class="md-diagram')) return html;
  const container = parseInertHtml(html);
  await drawDiagramsIn(container, 'default');
  return container.innerHTML;
}
