// Renders a document in document order, handing over blocks as the parser gets through the
// text, so the first screen can be shown long before the last line is parsed. It needs no
// DOM and runs in a worker; the page sanitises what it receives. It is the page's only
// renderer: a whole document at once is every batch collected (`wholeDocument.ts`).
//
// The batches, joined, hold what a parse of the whole text in one go would give:
// - The block parser is the whole-document one. A rule that matches nothing runs at every
//   top-level block start and takes the tokens of the blocks finished before it; their inline
//   content is parsed right then, which depends only on the token itself and the link
//   references. References may be defined below their use, so in a text that could hold a
//   definition every block is parsed first, which collects them all, and the inline content
//   is then parsed and handed over in the same batches. The notes are gathered from the
//   whole stream at its end, so their definitions are held back for the last batch; a text
//   whose notes refer to notes is handed over only at the end, to keep their numbers.
// - Runs of HTML are cut only between top-level blocks, and only where the document's raw
//   HTML in them has closed all it opened (`rawHtmlBalance.ts`), so each piece parses alone
//   as it would in the whole; the page joins the pieces into one element again.
import type MarkdownIt from 'markdown-it';
import type { Token } from 'markdown-it';
import type StateBlock from 'markdown-it/lib/rules_block/state_block.mjs';
import { checkCleanMarkup } from './cleanMarkup';
import { createEngine, createRenderEnv, type RenderEnv } from './engine';
import { readFrontMatter, type FrontMatterSyntax } from './frontMatter';
import { fenceLanguage, highlightCode } from './highlight';
import { DEFAULT_RENDER_OPTIONS, type RenderOptions } from './lineBreaks';
import { headingEntry, type TocEntry } from './outline';
import type { RawBlock, RawTableRow, RenderBatch } from './rawBlock';
import { RawHtmlBalance } from './rawHtmlBalance';
import { collectTable } from './tableTokens';

/** Source characters before the first hand-over: about a screen of text, soon parsed. */
const FIRST_BATCH_CHARS = 8 * 1024;
/** Source characters per later hand-over. */
const BATCH_CHARS = 64 * 1024;
/** Text characters, about, in each piece of a long run handed over (see `handRunPiece`). */
const PIECE_CHARS = 12 * 1024;

// A line that starts (after container marks) with a bracketed label and a colon. Every link
// reference definition matches; so may a few other lines, which only cost the streaming.
const POSSIBLE_REFERENCE = /^(?:[ \t]*(?:>|[*+-]|\d{1,9}[.)]))*[ \t]*\[(?:[^\]\\]|\\[\s\S])*\]:/m;

interface BlockStartListener {
  atTopLevelBlock(state: StateBlock, line: number): void;
}

let listener: BlockStartListener | null = null;
/** One engine per setting of the options, made on first use. */
const engines = new Map<string, MarkdownIt>();

function streamingEngine(options: RenderOptions): MarkdownIt {
  const key = JSON.stringify(options);
  const made = engines.get(key);
  if (made) return made;
  const md = createEngine(options);
  const firstRule = (md.block.ruler as unknown as { __rules__: { name: string }[] }).__rules__[0]!.name;
  md.block.ruler.before(firstRule, 'lorvane_hand_over', (state, startLine) => {
    if (state.level === 0 && state.blkIndent === 0 && state.parentType === 'root') {
      listener?.atTopLevelBlock(state, startLine);
    }
    return false;
  });
  engines.set(key, md);
  return md;
}

/**
 * Takes the footnote definitions out of `tokens` and returns them, or nothing (and leaves
 * `tokens` as they are) when a note holds a reference to a note, which numbers it.
 */
function takeFootnoteDefinitions(tokens: Token[]): Token[] | null {
  const notes: Token[] = [];
  const rest: Token[] = [];
  let inside = false;
  for (const token of tokens) {
    if (token.type === 'footnote_reference_open') inside = true;
    if (!inside) {
      rest.push(token);
      continue;
    }
    if (token.type === 'inline' && (token.content.includes('[^') || token.content.includes('^[')))
      return null;
    notes.push(token);
    if (token.type === 'footnote_reference_close') inside = false;
  }
  tokens.length = 0;
  for (const token of rest) tokens.push(token);
  return notes;
}

function readRawHtml(token: Token, balance: RawHtmlBalance): void {
  if (token.type === 'html_block' || token.type === 'html_inline') balance.read(token.content);
  if (token.children) for (const child of token.children) readRawHtml(child, balance);
}

/** An html block, marked clean when `checkCleanMarkup` vouches for it. */
function htmlBlock(html: string, plain: boolean, continues: boolean, unfinished: boolean): RawBlock {
  const clean = checkCleanMarkup(html);
  return clean
    ? { kind: 'html', html: clean.html, plain, continues, unfinished, clean: clean.marks }
    : { kind: 'html', html, plain, continues, unfinished };
}

/** A table row with the cells `checkCleanMarkup` vouches for marked. */
function checkRow(row: RawTableRow): RawTableRow {
  const checked = row.cells.map((cell) => checkCleanMarkup(cell));
  if (checked.every((clean) => clean === null)) return row;
  return {
    ...row,
    cells: row.cells.map((cell, index) => checked[index]?.html ?? cell),
    clean: checked.map((clean) => clean?.marks ?? null),
  };
}

function hasRawHtml(tokens: readonly Token[]): boolean {
  for (const token of tokens) {
    if (token.type === 'html_block' || token.type === 'html_inline') return true;
    if (token.children && hasRawHtml(token.children)) return true;
  }
  return false;
}

class DocumentStream {
  private readonly md: MarkdownIt;
  private readonly env: RenderEnv = createRenderEnv();
  private readonly headingCounts = new Map<string, number>();
  private run: Token[] = [];
  /** The raw HTML of the run read so far, and how many of its tokens have been read. */
  private readonly runBalance = new RawHtmlBalance();
  private runRead = 0;
  /** Whether a hand-over is waiting for the run of HTML to close what it opened. */
  private cutPending = false;
  /** Whether a piece of the current run has been handed over already. */
  private runOpen = false;
  private blocks: RawBlock[] = [];
  private outline: TocEntry[] = [];
  private handedOverAt = 0;
  private sourceLength = 1;

  constructor(
    private readonly emit: (batch: RenderBatch) => void,
    private readonly streaming: boolean,
    options: RenderOptions,
  ) {
    this.md = streamingEngine(options);
  }

  render(markdown: string): void {
    const md = this.md;
    const core = new md.core.State(markdown, md, this.env);
    // Normalising is the core's first rule; the block parser then runs with the listener set.
    md.core.ruler.getRules('')[0]!(core);
    this.sourceLength = Math.max(core.src.length, 1);
    listener = this.streaming ? this : null;
    try {
      md.block.parse(core.src, md, this.env, core.tokens);
    } finally {
      listener = null;
    }
    const notes = this.streaming ? null : takeFootnoteDefinitions(core.tokens);
    if (notes) {
      this.handOverParsed(core.src, core.tokens);
      for (const token of notes) core.tokens.push(token);
    }
    this.take(core.tokens.splice(0), true);
    this.hand(1, true);
  }

  /**
   * Hands over the blocks of a text parsed whole, at the top-level block starts where the
   * streaming parse would have, leaving the last ones in `tokens`.
   */
  private handOverParsed(source: string, tokens: Token[]): void {
    const lineStarts = [0];
    for (let at = source.indexOf('\n'); at !== -1; at = source.indexOf('\n', at + 1)) lineStarts.push(at + 1);
    let from = 0;
    for (let index = 0; index < tokens.length; index += 1) {
      const token = tokens[index]!;
      if (token.level !== 0 || token.nesting === -1 || !token.map || index === from) continue;
      const offset = lineStarts[token.map[0]] ?? source.length;
      if (this.handOverBefore(offset, () => tokens.slice(from, index))) from = index;
    }
    tokens.splice(0, from);
  }

  atTopLevelBlock(state: StateBlock, line: number): void {
    if (state.tokens.length === 0) return;
    this.handOverBefore(state.bMarks[line] ?? 0, () => state.tokens.splice(0));
  }

  /**
   * At a top-level block start `offset` characters in: takes the blocks before it (`finished`)
   * and hands them over if one is due, and returns whether it took them. A run of HTML that
   * could not be cut there is tried again at the next block start, while it can be followed.
   */
  private handOverBefore(offset: number, finished: () => Token[]): boolean {
    const due = this.handedOverAt === 0 ? FIRST_BATCH_CHARS : BATCH_CHARS;
    if (!this.cutPending && offset - this.handedOverAt < due) return false;
    this.take(finished(), false);
    this.cutPending = this.blocks.length === 0 && this.run.length > 0 && this.runBalance.followable;
    if (this.cutPending) return true;
    this.handedOverAt = offset;
    this.hand(offset / this.sourceLength, false);
    return true;
  }

  private hand(progress: number, done: boolean): void {
    const batch: RenderBatch = { blocks: this.blocks, outline: this.outline, progress, done };
    this.blocks = [];
    this.outline = [];
    this.emit(batch);
  }

  /** Parses the inline content of finished blocks and turns them into blocks. */
  private take(tokens: Token[], last: boolean): void {
    const md = this.md;
    // An empty source makes the core's block step a no-op; the inline steps see these tokens.
    const inline = new md.core.State('', md, this.env);
    inline.tokens = tokens;
    this.env.lastBatch = last;
    md.core.process(inline);
    // Rules that add to the stream (the footnotes at the end) may have replaced it.
    tokens = inline.tokens;
    this.collectHeadings(tokens);

    let index = 0;
    while (index < tokens.length) {
      const token = tokens[index]!;
      if (token.type === 'fence') {
        this.endRun();
        const info = token.info ? this.md.utils.unescapeAll(token.info) : '';
        this.blocks.push(this.codeBlock(fenceLanguage(info), token.content));
        index += 1;
      } else if (
        token.type === 'front_matter' &&
        readFrontMatter(token.info as FrontMatterSyntax, token.content) === null
      ) {
        this.endRun();
        this.blocks.push(this.codeBlock(token.info, token.content));
        index += 1;
      } else if (token.type === 'table_open') {
        this.endRun();
        index = this.tableBlock(tokens, index);
      } else {
        this.run.push(token);
        index += 1;
      }
    }
    if (last) this.endRun();
    else if (this.runBalance.followable && this.run.length > 0) this.handRunPiece();
  }

  private collectHeadings(tokens: readonly Token[]): void {
    tokens.forEach((token, index) => {
      const inline = tokens[index + 1];
      if (token.type !== 'heading_open' || inline?.type !== 'inline') return;
      const entry = headingEntry(token, inline, this.headingCounts);
      if (entry) this.outline.push(entry);
    });
  }

  private renderRun(): { html: string; plain: boolean } {
    const plain = !hasRawHtml(this.run);
    const md = this.md;
    const html = md.renderer.render(this.run, md.options, this.env);
    this.run = [];
    this.runRead = 0;
    return { html, plain };
  }

  private handRunPiece(): void {
    for (; this.runRead < this.run.length; this.runRead += 1)
      readRawHtml(this.run[this.runRead]!, this.runBalance);
    if (!this.runBalance.balanced) return;
    if (hasRawHtml(this.run)) {
      const { html, plain } = this.renderRun();
      this.blocks.push(htmlBlock(html, plain, this.runOpen, true));
      this.runOpen = true;
      return;
    }
    // The engine's own markup is cut again where a top-level block closes, so each piece renders
    // as it would within the run and the page can lay out a long run a piece per frame rather
    // than a batch's worth at once.
    const tokens = this.run;
    const md = this.md;
    let start = 0;
    let text = 0;
    for (let index = 0; index < tokens.length; index++) {
      const token = tokens[index]!;
      text += token.content.length;
      const closesTopLevel = token.level === 0 && token.nesting <= 0;
      if (index + 1 < tokens.length && !(closesTopLevel && text >= PIECE_CHARS)) continue;
      const html = md.renderer.render(tokens.slice(start, index + 1), md.options, this.env);
      this.blocks.push(htmlBlock(html, true, this.runOpen, true));
      this.runOpen = true;
      start = index + 1;
      text = 0;
    }
    this.run = [];
    this.runRead = 0;
  }

  private endRun(): void {
    if (this.run.length > 0) {
      const { html, plain } = this.renderRun();
      // A run that renders to nothing but white space is left out, unless part of it is shown.
      if (this.runOpen || html.trim() !== '') {
        this.blocks.push(htmlBlock(html, plain, this.runOpen, false));
      }
    } else if (this.runOpen) {
      // A run cut just before its end is closed with an empty piece, so no block waits for more.
      this.blocks.push(htmlBlock('', true, true, false));
    }
    this.run = [];
    this.runRead = 0;
    this.runBalance.reset();
    this.runOpen = false;
  }

  private codeBlock(lang: string, source: string): RawBlock {
    const content = source.endsWith('\n') ? source.slice(0, -1) : source;
    return { kind: 'code', lang, content, highlighted: highlightCode(content, lang) };
  }

  /** Collects one table and returns the index just after its `table_close`. */
  private tableBlock(tokens: Token[], start: number): number {
    const md = this.md;
    let plain = true;
    const { rows, next } = collectTable(tokens, start, (inline) => {
      if (!inline) return '';
      if (plain && hasRawHtml([inline])) plain = false;
      return md.renderer.render([inline], md.options, this.env);
    });
    this.blocks.push({ kind: 'table', rows: rows.map(checkRow), plain });
    return next;
  }
}

/**
 * Renders `markdown` and hands the blocks to `emit` in order, in batches; the last batch has
 * `done` set. Synchronous: in a worker, batches go out while the parse goes on.
 */
export function streamDocumentBlocks(
  markdown: string,
  emit: (batch: RenderBatch) => void,
  options: RenderOptions = DEFAULT_RENDER_OPTIONS,
): void {
  new DocumentStream(emit, !POSSIBLE_REFERENCE.test(markdown), options).render(markdown);
}
