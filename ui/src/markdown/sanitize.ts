// Rendered documents are untrusted. Every run of rendered HTML passes through here before it
// reaches the page; nothing is joined before sanitising.
import createDOMPurify from 'dompurify';
import { dropIdleKeyframes } from './idleKeyframes';
import { parseInertHtml } from './inertHtml';

// A private instance, so its hooks apply to documents only.
const purifier = createDOMPurify(window);

// Beyond the HTML profile: nothing in a document may act on the reader's own page.
// - Forms lose where and how they would submit, and buttons never submit (the reader root
//   also cancels any submit event); a submission would navigate the reader itself.
// - A document stylesheet would restyle the whole window, not only the document.
// - Popover and command invokers act on elements in the top layer, above the reader.
// - A download link would save the reader's own page.
const FORBIDDEN_TAGS = ['style'];
const FORBIDDEN_ATTRIBUTES = [
  'action',
  'method',
  'enctype',
  'popover',
  'popovertarget',
  'popovertargetaction',
  'command',
  'commandfor',
  'download',
];

purifier.addHook('afterSanitizeAttributes', (node) => {
  if (node.nodeName === 'BUTTON') node.setAttribute('type', 'button');
});

let namingProbe: HTMLFormElement | null = null;

/**
 * Whether the sanitiser's naming rule keeps every id and name among `names`: it drops one that
 * shadows a property of the page's document or of a form, which page code could read instead.
 */
export function namesAreSafe(names: readonly string[]): boolean {
  if (names.length === 0) return true;
  namingProbe ??= document.createElement('form');
  const probe = namingProbe;
  return names.every((name) => !(name in document) && !(name in probe));
}

const CONFIG = {
  USE_PROFILES: { html: true },
  FORBID_TAGS: FORBIDDEN_TAGS,
  FORBID_ATTR: FORBIDDEN_ATTRIBUTES,
};

/** How a run of a document's HTML is parsed for the sanitiser. */
export type RunParsing = 'in-place' | 'own-document';

/**
 * Above this many characters a run gets a document of its own. The in-place walk collects
 * and tracks every node of the run besides, and the shared inert document keeps them until
 * the page's next collection: a changelog's index of a few hundred kilobytes held the page
 * hundreds of megabytes above its settled size while it loaded.
 */
const OWN_DOCUMENT_CHARS = 16 * 1024;

/**
 * Sanitised HTML with the HTML-only profile. Given a string, the sanitiser builds a whole new
 * document for every call, which dominates the rendering of a long document cut into
 * thousands of runs; parsing each run into one inert document costs a fraction of that, and
 * each run is still parsed and sanitised on its own. A long run gets its own document all the
 * same (see `OWN_DOCUMENT_CHARS`).
 */
export function sanitizeHtml(html: string): string {
  return sanitizeRun(html, html.length > OWN_DOCUMENT_CHARS ? 'own-document' : 'in-place');
}

/**
 * `sanitizeHtml` with the parsing named; both give the same result. A document of its own is
 * opened in standards mode with its body started, so the run is parsed as the content of a
 * body, as the inert document's fragments are (in quirks mode a table would not close an open
 * paragraph, and elements of a head would leave the body).
 */
export function sanitizeRun(html: string, parsing: RunParsing): string {
  if (parsing === 'own-document') {
    return purifier.sanitize(`<!DOCTYPE html><body>${html}`, CONFIG) as string;
  }
  const container = parseInertHtml(html);
  purifier.sanitize(container, { ...CONFIG, IN_PLACE: true });
  return container.innerHTML;
}

/**
 * Sanitises many fragments in one pass and returns one element per fragment, holding its
 * sanitised content. Only for balanced fragments (every element closed, no stray closing
 * tag, such as the engine's own markup): each is parsed in a wrapper of its own, which then
 * gives the same tree as parsing it alone.
 */
export function sanitizeBalancedFragments(fragments: readonly string[]): HTMLElement[] {
  if (fragments.length === 0) return [];
  // One large input: the sanitiser's own parse into a fresh document is cheaper here than
  // its in-place walk, which collects and watches every node of the tree besides.
  const joined = fragments.map((fragment) => `<div>${fragment}</div>`).join('');
  const body = purifier.sanitize(joined, { ...CONFIG, RETURN_DOM: true }) as HTMLElement;
  return Array.from(body.children as HTMLCollectionOf<HTMLElement>);
}

const MATHML_CONFIG = {
  // KaTeX wraps its MathML in spans of its own classes.
  USE_PROFILES: { html: true, mathMl: true },
  FORBID_TAGS: FORBIDDEN_TAGS,
  FORBID_ATTR: [...FORBIDDEN_ATTRIBUTES, 'href', 'xlink:href', 'src', 'style'],
};

/**
 * Sanitised MathML from the formula typesetter (never a document's own markup), with no
 * attribute that could link, load or style.
 */
export function sanitizeMathMl(html: string): string {
  return purifier.sanitize(html, MATHML_CONFIG);
}

/**
 * `sanitizeMathMl` for many formulas in one pass: one element per formula, holding its
 * sanitised content. The typesetter's markup is balanced, so each formula parsed in a wrapper
 * of its own gives the tree it would give alone; the sanitiser's fresh document per call is
 * what a formula at a time paid for.
 */
export function sanitizeMathMlFragments(fragments: readonly string[]): HTMLElement[] {
  if (fragments.length === 0) return [];
  const joined = fragments.map((fragment) => `<div>${fragment}</div>`).join('');
  const body = purifier.sanitize(joined, { ...MATHML_CONFIG, RETURN_DOM: true }) as HTMLElement;
  const each = Array.from(body.children as HTMLCollectionOf<HTMLElement>);
  if (each.length === fragments.length) return each;
  // Never expected; one at a time is right whatever the markup.
  return fragments.map((fragment) => {
    const wrapper = body.ownerDocument.createElement('div');
    wrapper.innerHTML = sanitizeMathMl(fragment);
    return wrapper;
  });
}

const DIAGRAM_CONFIG = {
  USE_PROFILES: { svg: true, svgFilters: true },
  // The drawing's own stylesheet, written by the diagram library for this one drawing.
  ADD_TAGS: ['style'],
  // A link element is kept (it may carry a node's position) but never its target.
  FORBID_TAGS: ['foreignObject', 'image', 'use', 'script'],
  FORBID_ATTR: [...FORBIDDEN_ATTRIBUTES, 'href', 'xlink:href', 'src'],
};

/** A stylesheet that could load something: a reference within the drawing (`url(#id)`) is fine. */
const LOADING_STYLE = /@import|url\s*\(\s*(?!['"]?#)|expression\s*\(|\\/i;

/**
 * Sanitised SVG from the diagram library (never a document's own markup): SVG elements only,
 * no link targets, images or references, and its stylesheet kept only when it loads nothing
 * (and without keyframes nothing in it uses).
 */
export function sanitizeDiagramSvg(svg: string): string {
  const container = parseInertHtml('');
  const clean = purifier.sanitize(svg, { ...DIAGRAM_CONFIG, RETURN_DOM_FRAGMENT: true }) as DocumentFragment;
  container.append(clean);
  for (const style of container.querySelectorAll('style')) {
    if (LOADING_STYLE.test(style.textContent ?? '')) style.remove();
  }
  dropIdleKeyframes(container);
  return container.innerHTML;
}
