// Rendered HTML that the sanitiser would leave exactly as it is, recognised without a DOM, so
// the render worker can spare the page's thread the sanitiser's parse, walk and serialisation
// for most of a long document. The check accepts only a narrow, regular form of markup: the
// engine's own output, and a document's own HTML when it is written as plainly (a changelog's
// index of links, anchors before headings). Anything else, however harmless, is left for the
// sanitiser: a miss costs time, never safety.
//
// What is accepted is a subset of what the sanitiser's HTML profile keeps, element by element
// and attribute by attribute, read the way the HTML tokenizer reads it:
// - start tags of the elements below, each attribute double-quoted or bare, and end tags, each
//   closing the element opened last: a fragment the parser would close or drop something in
//   (a piece of a list cut around a lifted fence) is left to the sanitiser, which gives the
//   markup of what the parser built;
// - text, where a `<` that opens no tag is text, as the tokenizer takes it;
// - simple comments, which the sanitiser removes and so are cut out here;
// - images whose source passes the sanitiser's URL rule; the page points the sources at the
//   document's folder, as it does after sanitising.
// Elements whose content is not parsed as markup (script, style, textarea, noscript and the
// like), foreign content (SVG, MathML), templates, forms and anything else that loads (media,
// frames, objects) are never accepted.

/** Elements accepted: flow and phrasing content that loads, submits and runs nothing. */
const ELEMENTS = new Set(
  (
    'a abbr b bdi bdo blockquote br caption center cite code col colgroup dd del details dfn div ' +
    'dl dt em figcaption figure h1 h2 h3 h4 h5 h6 hr i img input ins kbd li mark ol p pre q rp rt ' +
    'ruby s samp section small span strike strong sub summary sup table tbody td tfoot th thead ' +
    'tr u ul var wbr'
  ).split(' '),
);

/** Elements that hold nothing and take no end tag. */
const VOID_ELEMENTS = new Set(['br', 'col', 'hr', 'img', 'input', 'wbr']);

/** Attributes the sanitiser keeps whatever their value (besides the naming check below). */
const FREE_ATTRIBUTES = new Set(['id', 'class', 'title', 'name', 'alt']);
/** Attributes the sanitiser keeps when their value passes its URL rule. */
const URL_RULED_ATTRIBUTES = new Set(
  'href src align checked colspan dir disabled height lang open reversed rowspan start type width'.split(' '),
);
const ARIA_ATTRIBUTE = /^aria-[-\w]+$/;
/** Attributes whose values can shadow a property of the page's document or a form. */
const NAMING_ATTRIBUTES = new Set(['id', 'name']);

// The sanitiser's URL rule, as it applies it: to the value with white space and controls taken
// out, and an empty value always passes.
const ALLOWED_URL =
  /^(?:(?:(?:f|ht)tps?|mailto|tel|callto|sms|cid|xmpp|matrix):|[^a-z]|[a-z+.-]+(?:[^a-z+.\-:]|$))/i;
// eslint-disable-next-line no-control-regex
const URL_WHITE_SPACE = /[\u0000-\u0020\u00A0\u1680\u180E\u2000-\u2029\u205F\u3000]/g;

const SPACE = '[\\t\\n\\f\\r ]';
const TAG_NAME = /<([A-Za-z][A-Za-z0-9]*)/y;
const ATTRIBUTE = new RegExp(`${SPACE}+([A-Za-z][-A-Za-z0-9_:.]*)(?:${SPACE}*=${SPACE}*"([^"]*)")?`, 'y');
const START_TAG_END = new RegExp(`${SPACE}*/?>`, 'y');
const END_TAG = new RegExp(`</([A-Za-z][A-Za-z0-9]*)${SPACE}*>`, 'y');
const ASCII_LETTER = /[A-Za-z]/;
/** The references an attribute value may hold: the four the engine writes. */
const VALUE_REFERENCE = /&(?:amp|lt|gt|quot);/g;
const REFERENCE_TEXT: Record<string, string> = { '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"' };

/** What the page needs to know of markup found clean before it shows it. */
export interface CleanMarks {
  /** The id and name values: shown only if none names a property of the page's document or of a form. */
  names: string[];
  /** Where each image source's value starts and ends in the markup, in pairs. */
  sources: number[];
}

/** Markup found clean: as it should be shown, and its marks. */
export interface CleanMarkup {
  html: string;
  marks: CleanMarks;
}

/** The marks of markup found clean followed by more (`first` is `firstLength` long). */
export function joinCleanMarks(first: CleanMarks, firstLength: number, second: CleanMarks): CleanMarks {
  return {
    names: [...first.names, ...second.names],
    sources: [...first.sources, ...second.sources.map((at) => at + firstLength)],
  };
}

/** An attribute value of markup found clean, as the parser reads it. */
export function cleanAttributeValue(written: string): string {
  return written.includes('&')
    ? written.replace(VALUE_REFERENCE, (reference) => REFERENCE_TEXT[reference]!)
    : written;
}

/** The decoded value of an attribute written `raw`, or null when it is outside the check. */
function attributeValue(raw: string): string | null {
  if (raw.includes('&') && raw.replace(VALUE_REFERENCE, '').includes('&')) return null;
  const value = cleanAttributeValue(raw);
  // The sanitiser trims values and drops any that could close markup around them.
  if (value.includes('<') || value.includes('>') || value !== value.trim()) return null;
  return value;
}

/**
 * Where the start tag's attributes from `at` and its end are read to, or -1 when one of them
 * is outside the check; adds their marks to `marks`. `shift` turns a place in `html` into its
 * place in the markup as shown (past what comments took out).
 */
function readAttributes(html: string, at: number, shift: number, marks: CleanMarks): number {
  let position = at;
  for (;;) {
    ATTRIBUTE.lastIndex = position;
    const match = ATTRIBUTE.exec(html);
    if (!match) break;
    position = ATTRIBUTE.lastIndex;
    const name = match[1]!.toLowerCase();
    const value = match[2] === undefined ? '' : attributeValue(match[2]);
    if (value === null) return -1;
    if (FREE_ATTRIBUTES.has(name) || ARIA_ATTRIBUTE.test(name)) {
      if (NAMING_ATTRIBUTES.has(name)) marks.names.push(value);
      continue;
    }
    if (!URL_RULED_ATTRIBUTES.has(name)) return -1;
    if (value !== '' && !ALLOWED_URL.test(value.replace(URL_WHITE_SPACE, ''))) return -1;
    if (name === 'src' && match[2] !== undefined) {
      // The value ends just before the closing quote.
      const end = position - 1 + shift;
      marks.sources.push(end - match[2].length, end);
    }
  }
  START_TAG_END.lastIndex = position;
  return START_TAG_END.test(html) ? START_TAG_END.lastIndex : -1;
}

/** Where the simple comment opening at `at` ends, or -1 when it is not one. */
function commentEnd(html: string, at: number): number {
  const body = at + 4;
  // `<!-->` and `<!--->` end at once, and `--!>` ends a comment too: left to the sanitiser.
  if (html.startsWith('>', body) || html.startsWith('->', body)) return -1;
  const close = html.indexOf('-->', body);
  if (close === -1) return -1;
  const bang = html.indexOf('--!>', body);
  if (bang !== -1 && bang < close) return -1;
  return close + 3;
}

/**
 * `html` as the sanitiser would leave it, with what the page checks and changes before it
 * shows it, or null when it is outside what this check can vouch for.
 */
export function checkCleanMarkup(html: string): CleanMarkup | null {
  if (html.includes('\0')) return null;
  const marks: CleanMarks = { names: [], sources: [] };
  const open: string[] = [];
  let shown = '';
  let copiedTo = 0;
  let at = html.indexOf('<');
  while (at !== -1) {
    const next = html[at + 1] ?? '';
    let end: number;
    if (ASCII_LETTER.test(next)) {
      TAG_NAME.lastIndex = at;
      const element = TAG_NAME.exec(html)![1]!.toLowerCase();
      if (!ELEMENTS.has(element)) return null;
      end = readAttributes(html, TAG_NAME.lastIndex, shown.length - copiedTo, marks);
      if (end === -1) return null;
      if (!VOID_ELEMENTS.has(element)) open.push(element);
    } else if (next === '/') {
      END_TAG.lastIndex = at;
      const match = END_TAG.exec(html);
      if (!match || open.pop() !== match[1]!.toLowerCase()) return null;
      end = END_TAG.lastIndex;
    } else if (next === '!' && html.startsWith('<!--', at)) {
      end = commentEnd(html, at);
      if (end === -1) return null;
      shown += html.slice(copiedTo, at);
      copiedTo = end;
    } else if (next === '!' || next === '?') {
      return null;
    } else {
      // Any other `<` is text to the tokenizer.
      end = at + 1;
    }
    at = html.indexOf('<', end);
  }
  if (open.length > 0) return null;
  return { html: copiedTo === 0 ? html : shown + html.slice(copiedTo), marks };
}
