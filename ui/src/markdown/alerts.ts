// Alerts: a block quote whose first line is only `[!NOTE]`, `[!TIP]`, `[!IMPORTANT]`,
// `[!WARNING]` or `[!CAUTION]` becomes a callout with a fixed Chinese title. The title and the
// class come from this table, never from the document.
import type MarkdownIt from 'markdown-it';
import type { Token } from 'markdown-it';
import type StateCore from 'markdown-it/lib/rules_core/state_core.mjs';

export const ALERT_TITLES = {
  note: '注意',
  tip: '提示',
  important: '重要',
  warning: '警告',
  caution: '小心',
} as const;

export type AlertKind = keyof typeof ALERT_TITLES;

const MARKER = /^\[!(note|tip|important|warning|caution)\][ \t]*(?:\n|$)/i;

function closingIndex(tokens: readonly Token[], open: number): number {
  const level = tokens[open]!.level;
  for (let index = open + 1; index < tokens.length; index += 1) {
    if (tokens[index]!.type === 'blockquote_close' && tokens[index]!.level === level) return index;
  }
  return -1;
}

/** Drops the marker's line from the paragraph's inline content; false when nothing is left. */
function dropMarkerLine(inline: Token): boolean {
  const children = inline.children ?? [];
  const lineBreak = children.findIndex((child) => child.type === 'softbreak' || child.type === 'hardbreak');
  inline.children = lineBreak < 0 ? [] : children.slice(lineBreak + 1);
  inline.content = inline.content.replace(MARKER, '');
  return inline.children.length > 0;
}

function markAlerts(state: StateCore): void {
  const tokens = state.tokens;
  for (let index = 0; index + 3 < tokens.length; index += 1) {
    const open = tokens[index]!;
    if (open.type !== 'blockquote_open') continue;
    const paragraph = tokens[index + 1]!;
    const inline = tokens[index + 2]!;
    if (paragraph.type !== 'paragraph_open' || inline.type !== 'inline') continue;
    const match = MARKER.exec(inline.content);
    const close = closingIndex(tokens, index);
    if (!match || close < 0) continue;
    const kind = match[1]!.toLowerCase() as AlertKind;
    const closeToken = tokens[close]!;
    // A paragraph that held only the marker goes whole.
    if (!dropMarkerLine(inline)) tokens.splice(index + 1, 3);
    for (const token of [open, closeToken]) token.tag = 'div';
    open.attrSet('class', `md-alert md-alert-${kind}`);
    const title = new state.Token('alert_title', 'p', 0);
    title.meta = { kind };
    title.block = true;
    tokens.splice(index + 1, 0, title);
  }
}

export function alertsPlugin(md: MarkdownIt): void {
  md.core.ruler.after('inline', 'alerts', markAlerts);
  md.renderer.rules.alert_title = (tokens, index) =>
    `<p class="md-alert-title">${ALERT_TITLES[(tokens[index]!.meta as { kind: AlertKind }).kind]}</p>\n`;
}
