// The one Markdown engine of the page. Rendering and the outline share it, so both see the
// same token stream for the same text.
import MarkdownIt from 'markdown-it';
import type { Token } from 'markdown-it';
import { highlightCode } from './highlight';
import { slugifyHeading, type SlugCounts } from './slug';

/** Per-document render state: all runs of one document number their headings together. */
export interface RenderEnv {
  slugCounts: SlugCounts;
}

export function createRenderEnv(): RenderEnv {
  return { slugCounts: new Map() };
}

/** A new engine configured like the shared one (the streaming renderer adds a rule to its own). */
export function createEngine(): MarkdownIt {
  const md = new MarkdownIt('default', {
    html: true,
    linkify: true,
    breaks: true,
    typographer: false,
    xhtmlOut: false,
    highlight: (code, info) => highlightCode(code, info),
  });
  md.renderer.rules.heading_open = (tokens, index, options, env: RenderEnv, self) => {
    const heading = tokens[index]!;
    const inline = tokens[index + 1];
    const sourceText = inline?.type === 'inline' ? inline.content : '';
    heading.attrSet('id', slugifyHeading(sourceText, env.slugCounts));
    return self.renderToken(tokens, index, options);
  };
  return md;
}

let engine: MarkdownIt | null = null;

/** The shared engine, created on first use. */
export function markdownEngine(): MarkdownIt {
  engine ??= createEngine();
  return engine;
}

// The outline and the renderer both need the token stream of the same text, one right after
// the other; parsing a large document is the costliest step, so the last stream is kept.
// Link references are resolved while parsing, and the renderer only ever sets heading ids
// (afresh on every render), so a kept stream renders exactly like a new one.
let lastParse: { markdown: string; tokens: Token[] } | null = null;

/** Parses a whole document into the engine's flat token stream. */
export function parseMarkdown(markdown: string, env: RenderEnv): Token[] {
  if (lastParse?.markdown === markdown) return lastParse.tokens;
  const tokens = markdownEngine().parse(markdown, env);
  lastParse = { markdown, tokens };
  return tokens;
}

/** Renders a run of block tokens (or a single inline token) to HTML with the shared env. */
export function renderTokens(tokens: Token[], env: RenderEnv): string {
  const md = markdownEngine();
  return md.renderer.render(tokens, md.options, env);
}
