// Renders a document in document order, handing over blocks as the parser gets through the
// text, so the first screen can be shown long before the last line is parsed. It needs no
// DOM and runs in a worker; the page sanitises what it receives. It is the page's only
// renderer: a whole document at once is every batch collected (`wholeDocument.ts`).
//
// The batches, joined, hold what a parse of the whole text in one go would give:
// - The block parser is the whole-document one. A rule that matches nothing runs at every
//   top-level block start and takes the tokens of the blocks finished before it; their inline
//   content is parsed right then, which depends only on the token itself and the link
//   references. References may be defined below their use, so a text that could hold a
//   definition is handed over only at the end.
// - Runs of HTML are cut only between top-level blocks, and only where they hold nothing but
//   the engine's own markup; the page joins the pieces into one element again.
import type MarkdownIt from 'markdown-it';
import type { Token } from 'markdown-it';
import type StateBlock from 'markdown-it/lib/rules_block/state_block.mjs';
import { createEngine, createRenderEnv, type RenderEnv } from './engine';
import { readFrontMatter, type FrontMatterSyntax } from './frontMatter';
import { fenceLanguage, highlightCode } from './highlight';
import { DEFAULT_RENDER_OPTIONS, type RenderOptions } from './lineBreaks';
import { headingEntry, type TocEntry } from './outline';
import type { RawBlock, RenderBatch } from './rawBlock';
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
  private runPlain = true;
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
    this.take(core.tokens.splice(0), true);
    this.hand(1, true);
  }

  atTopLevelBlock(state: StateBlock, line: number): void {
    const offset = state.bMarks[line] ?? 0;
    const due = this.handedOverAt === 0 ? FIRST_BATCH_CHARS : BATCH_CHARS;
    if (offset - this.handedOverAt < due || state.tokens.length === 0) return;
    this.handedOverAt = offset;
    this.take(state.tokens.splice(0), false);
    this.hand(offset / this.sourceLength, false);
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
    else if (this.runPlain && this.run.length > 0) this.handRunPiece();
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
    const plain = this.runPlain && !hasRawHtml(this.run);
    const md = this.md;
    const html = md.renderer.render(this.run, md.options, this.env);
    this.run = [];
    return { html, plain };
  }

  private handRunPiece(): void {
    this.runPlain = !hasRawHtml(this.run);
    if (!this.runPlain) return;
    // Cut where a top-level block closes, so each piece renders as it would within the run and
    // the page can lay out a long run a piece per frame rather than a batch's worth at once.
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
      this.blocks.push({ kind: 'html', html, plain: true, continues: this.runOpen, unfinished: true });
      this.runOpen = true;
      start = index + 1;
      text = 0;
    }
    this.run = [];
  }

  private endRun(): void {
    if (this.run.length > 0) {
      const { html, plain } = this.renderRun();
      // A run that renders to nothing but white space is left out, unless part of it is shown.
      if (this.runOpen || html.trim() !== '') {
        this.blocks.push({ kind: 'html', html, plain, continues: this.runOpen, unfinished: false });
      }
    }
    this.run = [];
    this.runPlain = true;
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
    this.blocks.push({ kind: 'table', rows, plain });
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
