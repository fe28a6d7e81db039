// Draws the diagrams the renderer marked (`.md-diagram`, source as text) with Mermaid, which
// is loaded the first time a document holds one. Mermaid runs with its strict security level
// and SVG text labels (no HTML inside the drawing), a document's %%{init}%% cannot change
// either, and the SVG it returns is sanitised before it reaches the page. Diagrams are drawn
// one per task after the text is shown; one that fails shows its source and a one-line reason.
import { escapeHtml } from './codeBlockParts';
import { parseInertHtml } from './inertHtml';
import { sanitizeDiagramSvg } from './sanitize';

type Mermaid = typeof import('mermaid').default;
type MermaidConfig = Parameters<Mermaid['initialize']>[0];
export type DiagramTheme = 'default' | 'dark';

let loading: Promise<Mermaid> | null = null;
let nextId = 1;

function loadMermaid(): Promise<Mermaid> {
  loading ??= import('mermaid').then((module) => module.default);
  return loading;
}

/** Mermaid's settings; the keys in `secure` are out of a document's reach. */
export function mermaidConfig(theme: DiagramTheme): MermaidConfig {
  return {
    startOnLoad: false,
    securityLevel: 'strict',
    htmlLabels: false,
    flowchart: { htmlLabels: false },
    suppressErrorRendering: true,
    theme,
    secure: [
      'secure',
      'securityLevel',
      'startOnLoad',
      'maxTextSize',
      'suppressErrorRendering',
      'maxEdges',
      'htmlLabels',
      'flowchart',
      'themeCSS',
      'fontFamily',
      'altFontFamily',
      'dompurifyConfig',
    ],
  };
}

const PENDING = '.md-diagram:not([data-drawn])';
const THEME_ATTRIBUTE = 'data-diagram-theme';
/** Each drawn diagram's source, to draw it again in another theme. */
const sources = new WeakMap<Element, string>();

function firstLine(reason: unknown): string {
  const text = reason instanceof Error ? reason.message : String(reason);
  return (text.split('\n').find((line) => line.trim() !== '') ?? 'error').trim().slice(0, 200);
}

/** The drawing of one diagram's source, or why it could not be drawn. */
export async function drawDiagram(
  mermaid: Mermaid,
  source: string,
  theme: DiagramTheme,
): Promise<{ svg: string } | { error: string }> {
  try {
    mermaid.initialize(mermaidConfig(theme));
    const { svg } = await mermaid.render(`md-diagram-${nextId++}`, source);
    return { svg: sanitizeDiagramSvg(svg) };
  } catch (reason) {
    return { error: firstLine(reason) };
  }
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

const nextTask = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));

/**
 * Draws every diagram below `root` not yet drawn, one per task, in `theme` or else the theme of
 * the page at the moment each is drawn; resolves when all are done. If the library cannot be
 * loaded, the diagrams stay as their source.
 */
export async function drawDiagramsIn(root: ParentNode, theme?: DiagramTheme): Promise<void> {
  if (root.querySelector(PENDING) === null) return;
  if (theme === undefined) followPageTheme();
  let mermaid: Mermaid;
  try {
    mermaid = await loadMermaid();
  } catch {
    loading = null;
    return;
  }
  for (;;) {
    const element = root.querySelector(PENDING);
    if (!element) return;
    element.setAttribute('data-drawn', '');
    const source = sources.get(element) ?? element.textContent ?? '';
    sources.set(element, source);
    await nextTask();
    const drawnIn = theme ?? pageDiagramTheme();
    const result = await drawDiagram(mermaid, source, drawnIn);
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
