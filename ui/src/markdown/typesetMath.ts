// Typesets the formulas the renderer marked (`.md-math`, source as text) with KaTeX, which is
// loaded the first time a document holds one. KaTeX writes MathML, which both the reader's web
// view and the PDF printer draw natively, with no stylesheet or fonts to ship. Its output is
// sanitised with MathML allowed; a document's own raw MathML never is (the document's HTML was
// sanitised without it before it got here).
import { parseInertHtml } from './inertHtml';
import { sanitizeMathMl } from './sanitize';

type Katex = typeof import('katex').default;

let loading: Promise<Katex> | null = null;

function loadKatex(): Promise<Katex> {
  loading ??= import('katex').then((module) => module.default);
  return loading;
}

const PENDING = '.md-math:not([data-typeset])';
/** Formulas typeset between two yields to the page, so input is answered meanwhile. */
const FORMULAS_PER_TASK = 40;

/** KaTeX's settings: no trusted commands (\href, \htmlData, \url…), bounded expansion and size. */
export const KATEX_OPTIONS = {
  output: 'mathml',
  throwOnError: true,
  trust: false,
  strict: 'ignore',
  maxExpand: 1000,
  maxSize: 50,
} as const;

function firstLine(reason: unknown): string {
  const text = reason instanceof Error ? reason.message : String(reason);
  return text.split('\n')[0]!.slice(0, 200);
}

/** The typeset form of one formula's source. */
export function typesetFormula(
  katex: Katex,
  source: string,
  display: boolean,
): { html: string } | { error: string } {
  try {
    return { html: sanitizeMathMl(katex.renderToString(source, { ...KATEX_OPTIONS, displayMode: display })) };
  } catch (reason) {
    return { error: firstLine(reason) };
  }
}

function typesetElement(katex: Katex, element: Element): void {
  element.setAttribute('data-typeset', '');
  const source = element.textContent ?? '';
  const result = typesetFormula(katex, source, element.classList.contains('md-math-display'));
  if ('html' in result) {
    element.innerHTML = result.html;
    return;
  }
  // The source stays, in the error colour, with the reason on hover.
  element.classList.add('md-math-error');
  element.setAttribute('title', result.error);
}

const nextTask = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));

/**
 * Typesets every formula below `root` not yet typeset; resolves when all are done. If the
 * typesetter cannot be loaded, the formulas stay as their source.
 */
export async function typesetMathIn(root: ParentNode): Promise<void> {
  if (root.querySelector(PENDING) === null) return;
  let katex: Katex;
  try {
    katex = await loadKatex();
  } catch {
    loading = null;
    return;
  }
  for (;;) {
    const pending = Array.from(root.querySelectorAll(PENDING)).slice(0, FORMULAS_PER_TASK);
    if (pending.length === 0) return;
    for (const element of pending) typesetElement(katex, element);
    await nextTask();
  }
}

/** Rendered HTML with its formulas typeset, for the PDF export. */
export async function typesetMathHtml(html: string): Promise<string> {
  if (!html.includes('class="md-math')) return html;
  const container = parseInertHtml(html);
  await typesetMathIn(container);
  return container.innerHTML;
}
