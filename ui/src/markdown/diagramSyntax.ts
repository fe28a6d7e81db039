// ```mermaid fences are diagrams, not code. The renderer marks each with its source as text
// (shown as such until drawn); the page draws them afterwards (`drawDiagrams.ts`), loading
// the diagram library only when a document has one.
import type MarkdownIt from 'markdown-it';
import type StateCore from 'markdown-it/lib/rules_core/state_core.mjs';

function markDiagrams(state: StateCore): void {
  for (const token of state.tokens) {
    if (token.type === 'fence' && token.info.trim().split(/\s/)[0]!.toLowerCase() === 'mermaid') {
      token.type = 'diagram_block';
    }
  }
}

export function diagramPlugin(md: MarkdownIt): void {
  md.core.ruler.after('block', 'diagram_fences', markDiagrams);
  md.renderer.rules.diagram_block = (tokens, index) => {
    const source = tokens[index]!.content.replace(/\n$/, '');
    return `<div class="md-diagram">${md.utils.escapeHtml(source)}</div>\n`;
  };
}
