// Typesets the formulas the renderer marked (`.md-math`, source as text) with KaTeX, which is
// loaded the first time a document holds one. KaTeX writes MathML, which both the reader's web
// view and the PDF printer draw natively, with no stylesheet or fonts to ship. Its output is
// sanitised with MathML allowed; a document's own raw MathML never is (the document's HTML was
// sanitised without it before it got here).
import { afterNextFrame, turnHeld } from './frameTurns';
import { parseInertHtml } from './inertHtml';
import { sanitizeMathMl, sanitizeMathMlFragments } from './sanitize';

type Katex = typeof import('katex').default;

let loading: Promise<Katex> | null = null;

function loadKatex(): Promise<Katex> {
  loading ??= import('katex').then((module) => module.default);
  return loading;
}

const PENDING = '.md-math:not([data-typeset])';
/**
 * Typesetting time per task, in milliseconds, before the page gets a turn: input waits at most
 * this long plus one sanitising pass and the layout of what changed.
 */
const TASK_BUDGET_MS = 16;
/**
 * Formulas placed per task at most, each batch in a frame of its own: the web view's layout of
 * new MathML costs far more than typesetting it, so a batch as large as the budget allows
 * (hundreds) held up the frame that laid it out.
 */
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

/** KaTeX's markup for one formula's source, not yet sanitised, or why it failed. */
function katexMarkup(katex: Katex, source: string, display: boolean): { html: string } | { error: string } {
  try {
    return { html: katex.renderToString(source, { ...KATEX_OPTIONS, displayMode: display }) };
  } catch (reason) {
    return { error: firstLine(reason) };
  }
}

/** The typeset form of one formula's source. */
export function typesetFormula(
  katex: Katex,
  source: string,
  display: boolean,
): { html: string } | { error: string } {
  const result = katexMarkup(katex, source, display);
  return 'html' in result ? { html: sanitizeMathMl(result.html) } : result;
}

type Typeset = { element: Element; html: string } | { element: Element; error: string };

function typesetElement(katex: Katex, element: Element): Typeset {
  element.setAttribute('data-typeset', '');
  const source = element.textContent ?? '';
  return { element, ...katexMarkup(katex, source, element.classList.contains('md-math-display')) };
}

/** Puts typeset formulas in place, their markup sanitised in one pass. */
function place(done: readonly Typeset[]): void {
  const typeset = done.filter((item): item is Extract<Typeset, { html: string }> => 'html' in item);
  const clean = sanitizeMathMlFragments(typeset.map((item) => item.html));
  typeset.forEach((item, index) => item.element.replaceChildren(...clean[index]!.childNodes));
  for (const item of done) {
    if (!('error' in item)) continue;
    // The source stays, in the error colour, with the reason on hover.
    item.element.classList.add('md-math-error');
    item.element.setAttribute('title', item.error);
  }
}

/** A root waiting for its formulas, and where the walk through them has got to. */
interface Waiting {
  root: ParentNode;
  found: Element[];
  next: number;
  done: () => void;
}

// One queue for the whole page: every block that mounts asks for its formulas, and a loop per
// block would run one task each, hundreds of them back to back (all at once when the
// typesetter arrives), before the page could answer anything in between.
const waiting: Waiting[] = [];
let running = false;

/** The next formula of `entry` still to typeset, or null when it has none left. */
function nextFormula(entry: Waiting): Element | null {
  for (;;) {
    if (entry.next >= entry.found.length) {
      // Formulas may have arrived since the last look (a long run appended in pieces).
      entry.found = Array.from(entry.root.querySelectorAll(PENDING));
      entry.next = 0;
      if (entry.found.length === 0) return null;
    }
    const element = entry.found[entry.next++]!;
    if (!element.hasAttribute('data-typeset')) return element;
  }
}

function finishAll(): void {
  for (const entry of waiting.splice(0)) entry.done();
}

async function typesetQueue(): Promise<void> {
  let katex: Katex;
  try {
    katex = await loadKatex();
  } catch {
    loading = null;
    running = false;
    finishAll();
    return;
  }
  while (waiting.length > 0) {
    do await afterNextFrame();
    while (turnHeld());
    const started = performance.now();
    const done: Typeset[] = [];
    while (
      waiting.length > 0 &&
      done.length < FORMULAS_PER_TASK &&
      performance.now() - started < TASK_BUDGET_MS
    ) {
      const entry = waiting[0]!;
      const element = nextFormula(entry);
      if (element === null) {
        waiting.shift();
        entry.done();
      } else done.push(typesetElement(katex, element));
    }
    place(done);
  }
  // In the same turn as the last look at the queue, so a root asking later starts a new loop.
  running = false;
}

/**
 * Typesets every formula below `root` not yet typeset; resolves when all are done. Roots are
 * served in the order they ask, a few milliseconds of typesetting per task. If the typesetter
 * cannot be loaded, the formulas stay as their source.
 */
export function typesetMathIn(root: ParentNode): Promise<void> {
  if (root.querySelector(PENDING) === null) return Promise.resolve();
  return new Promise((resolve) => {
    waiting.push({ root, found: [], next: 0, done: resolve });
    if (running) return;
    running = true;
    void typesetQueue();
  });
}

/** Rendered HTML with its formulas typeset, for the PDF export. */
export async function typesetMathHtml(html: string): Promise<string> {
  if (!html.includes('class="md-math')) return html;
  const container = parseInertHtml(html);
  await typesetMathIn(container);
  return container.innerHTML;
}
