// Task list items (`- [ ] todo`, `- [x] done`): the marker becomes a checkbox that shows the
// state and cannot be changed or focused; the document is never written.
import type MarkdownIt from 'markdown-it';
import type StateCore from 'markdown-it/lib/rules_core/state_core.mjs';

const MARKER = /^\[([ xX])\](?:[ \t]+|$)/;

function markTasks(state: StateCore): void {
  const tokens = state.tokens;
  for (let index = 0; index + 2 < tokens.length; index += 1) {
    if (tokens[index]!.type !== 'list_item_open') continue;
    const paragraph = tokens[index + 1]!;
    const inline = tokens[index + 2]!;
    if (paragraph.type !== 'paragraph_open' || inline.type !== 'inline') continue;
    const first = inline.children?.[0];
    const match = first?.type === 'text' ? MARKER.exec(first.content) : null;
    if (!first || !match) continue;
    first.content = first.content.slice(match[0].length);
    const box = new state.Token('task_checkbox', 'input', 0);
    box.meta = { checked: match[1] !== ' ' };
    inline.children!.unshift(box);
    tokens[index]!.attrJoin('class', 'md-task-item');
  }
}

export function taskListPlugin(md: MarkdownIt): void {
  md.core.ruler.after('inline', 'task_lists', markTasks);
  md.renderer.rules.task_checkbox = (tokens, index) =>
    `<input type="checkbox" class="md-task-box" disabled=""${(tokens[index]!.meta as { checked: boolean }).checked ? ' checked=""' : ''}>`;
}
