// How the page's Markdown is parsed and rendered: one configuration, used by the one renderer.
import MarkdownIt from 'markdown-it';
import emojiPlugin from 'markdown-it-emoji/lib/bare.mjs';
import { alertsPlugin } from './alerts';
import { EMOJI_SHORTCODES } from './emojiShortcodes';
import { footnotesPlugin, type FootnoteEnv } from './footnotes';
import { diagramPlugin } from './diagramSyntax';
import { frontMatterPlugin } from './frontMatter';
import { DEFAULT_RENDER_OPTIONS, joinLinesPlugin, type RenderOptions } from './lineBreaks';
import { mathPlugin } from './mathSyntax';
import { slugifyHeading, type SlugCounts } from './slug';
import { taskListPlugin } from './taskLists';

/** Per-document render state: all runs of one document number their headings together. */
export interface RenderEnv extends FootnoteEnv {
  slugCounts: SlugCounts;
}

export function createRenderEnv(): RenderEnv {
  return { slugCounts: new Map() };
}

/** A new engine with the page's settings (the renderer adds its hand-over rule to its own). */
export function createEngine(options: RenderOptions = DEFAULT_RENDER_OPTIONS): MarkdownIt {
  const md = new MarkdownIt('default', {
    html: true,
    linkify: true,
    breaks: options.keepLineBreaks,
    typographer: false,
    xhtmlOut: false,
  });
  md.renderer.rules.heading_open = (tokens, index, options, env: RenderEnv, self) => {
    const heading = tokens[index]!;
    const inline = tokens[index + 1];
    const sourceText = inline?.type === 'inline' ? inline.content : '';
    heading.attrSet('id', slugifyHeading(sourceText, env.slugCounts));
    return self.renderToken(tokens, index, options);
  };
  if (!options.keepLineBreaks) md.use(joinLinesPlugin);
  md.use(frontMatterPlugin);
  md.use(taskListPlugin);
  md.use(footnotesPlugin);
  md.use(alertsPlugin);
  md.use(mathPlugin);
  md.use(diagramPlugin);
  // Shortcodes (:smile:) only: text smileys such as :) stay as written.
  md.use(emojiPlugin, { defs: EMOJI_SHORTCODES, shortcuts: {}, enabled: [] });
  return md;
}
