// Whether a document's raw HTML, read piece by piece, has closed everything it opened, so that
// what follows parses the same on its own as after it. Only then may a run of HTML holding raw
// markup be cut into pieces that are sanitised and put in the page one by one.
//
// It errs one way only: markup it cannot follow exactly (a stray or misnested closing tag, an
// element closed by the parser's own rules, text the tokenizer reads raw, foreign content, a
// comment or tag left open) counts as never balanced, and the run stays whole.

// Elements without content: they never need closing.
const VOID = new Set([
  'area',
  'base',
  'br',
  'col',
  'embed',
  'hr',
  'img',
  'input',
  'link',
  'meta',
  'param',
  'source',
  'track',
  'wbr',
  'keygen',
  'basefont',
  'bgsound',
]);

// Elements whose content the tokenizer reads as text, elements in other namespaces, and ones
// whose content the parser moves or keeps apart: nothing after them can be followed here.
const UNFOLLOWED = new Set([
  'script',
  'style',
  'textarea',
  'title',
  'xmp',
  'iframe',
  'noembed',
  'noframes',
  'noscript',
  'plaintext',
  'template',
  'svg',
  'math',
  'select',
  'image',
  'html',
  'head',
  'body',
  'frameset',
  'frame',
]);

// One tag with its attributes, quoted values may hold '>'; the same shape the engine accepts.
const TAG =
  /<(\/?)([A-Za-z][A-Za-z0-9-]*)((?:\s+[^\s"'>/=]+(?:\s*=\s*(?:[^\s"'=<>`]+|'[^']*'|"[^"]*"))?)*)\s*(\/?)>/y;
// Where the tokenizer leaves the data state: a tag, an end tag, a comment or a declaration.
const MARKUP_START = /<[A-Za-z/!?]/g;

export class RawHtmlBalance {
  private readonly open: string[] = [];
  private lost = false;

  /** Whether everything read so far closed what it opened; false for good once lost. */
  get balanced(): boolean {
    return !this.lost && this.open.length === 0;
  }

  /** Whether no piece read so far has made the markup impossible to follow. */
  get followable(): boolean {
    return !this.lost;
  }

  /** Reads the next piece of raw HTML, in document order. */
  read(html: string): void {
    if (this.lost) return;
    MARKUP_START.lastIndex = 0;
    for (let match = MARKUP_START.exec(html); match; match = MARKUP_START.exec(html)) {
      const at = match.index;
      const end = html.startsWith('<!--', at) ? this.comment(html, at) : this.tag(html, at);
      if (end < 0) {
        this.lost = true;
        return;
      }
      MARKUP_START.lastIndex = end;
    }
  }

  /** Starts over, for the next run. */
  reset(): void {
    this.open.length = 0;
    this.lost = false;
  }

  /** The end of a comment; one the tokenizer would end early or never end is not followed. */
  private comment(html: string, at: number): number {
    const end = html.indexOf('-->', at + 4);
    if (end < 0 || html.startsWith('>', at + 4) || html.startsWith('->', at + 4)) return -1;
    return html.slice(at + 4, end).includes('--!>') ? -1 : end + 3;
  }

  private tag(html: string, at: number): number {
    TAG.lastIndex = at;
    const match = TAG.exec(html);
    if (!match) return -1;
    const closing = match[1] === '/';
    const name = match[2]!.toLowerCase();
    if (UNFOLLOWED.has(name)) return -1;
    if (VOID.has(name)) return closing ? -1 : TAG.lastIndex;
    if (closing) {
      if (this.open.at(-1) !== name) return -1;
      this.open.pop();
    } else {
      // A self-closing slash means nothing on an HTML element: it stays open.
      this.open.push(name);
    }
    return TAG.lastIndex;
  }
}
