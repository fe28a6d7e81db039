// Footnotes: references as superscript links, the notes in a section at the end with links
// back. The renderer hands a document over in batches and runs the core rules on each; the
// notes are gathered across the document and appended once, on the last batch.
import type MarkdownIt from 'markdown-it';
import footnotePlugin from 'markdown-it-footnote';
import type StateCore from 'markdown-it/lib/rules_core/state_core.mjs';

/** The env flag the renderer sets while it takes the document's last tokens. */
export interface FootnoteEnv {
  lastBatch?: boolean;
}

export function footnotesPlugin(md: MarkdownIt): void {
  md.use(footnotePlugin);
  const rules = (
    md.core.ruler as unknown as { __rules__: { name: string; fn: (state: StateCore) => void }[] }
  ).__rules__;
  const tail = rules.find((rule) => rule.name === 'footnote_tail')!.fn;
  md.core.ruler.at('footnote_tail', (state) => {
    if ((state.env as FootnoteEnv).lastBatch !== false) tail(state);
  });
}
