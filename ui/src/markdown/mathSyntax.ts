// Math in the source: `$…$` inline, `$$…$$` inline or as a block, and ```math fences. The
// renderer only marks where the formulas are, with their source as text; the page typesets
// them afterwards (`typesetMath.ts`), loading the typesetter only when a document has any.
//
// Inline `$…$` follows the usual rule that keeps prices as text: no space just inside either
// delimiter, and no digit right after the closing one ("$5 and $10" is not math).
import type MarkdownIt from 'markdown-it';
import type StateBlock from 'markdown-it/lib/rules_block/state_block.mjs';
import type StateCore from 'markdown-it/lib/rules_core/state_core.mjs';
import type StateInline from 'markdown-it/lib/rules_inline/state_inline.mjs';

const DOLLAR = 0x24;
const BACKSLASH = 0x5c;

function isSpace(code: number | undefined): boolean {
  return code === 0x20 || code === 0x09 || code === 0x0a;
}

function isDigit(code: number | undefined): boolean {
  return code !== undefined && code >= 0x30 && code <= 0x39;
}

/** The index of the `$` that closes inline math opened at `start`, or -1. */
function inlineClose(src: string, start: number, max: number): number {
  if (isSpace(src.charCodeAt(start + 1)) || start + 1 >= max) return -1;
  for (let index = start + 1; index < max; index += 1) {
    const code = src.charCodeAt(index);
    if (code === BACKSLASH) {
      index += 1;
      continue;
    }
    if (code !== DOLLAR) continue;
    if (isSpace(src.charCodeAt(index - 1))) continue;
    if (isDigit(src.charCodeAt(index + 1))) return -1;
    return index;
  }
  return -1;
}

function mathInline(state: StateInline, silent: boolean): boolean {
  const { src, pos, posMax } = state;
  if (src.charCodeAt(pos) !== DOLLAR) return false;
  // An escaped dollar was taken by the escape rule already.
  const display = src.charCodeAt(pos + 1) === DOLLAR;
  let content: string;
  let end: number;
  if (display) {
    const close = src.indexOf('$$', pos + 2);
    if (close < 0 || close >= posMax || close === pos + 2) return false;
    content = src.slice(pos + 2, close);
    end = close + 2;
  } else {
    const close = inlineClose(src, pos, posMax);
    if (close < 0) return false;
    content = src.slice(pos + 1, close);
    end = close + 1;
  }
  if (!silent) {
    const token = state.push('math_inline', 'span', 0);
    token.content = content;
    token.markup = display ? '$$' : '$';
  }
  state.pos = end;
  return true;
}

function mathBlock(state: StateBlock, startLine: number, endLine: number, silent: boolean): boolean {
  if (state.sCount[startLine]! - state.blkIndent >= 4) return false;
  const start = state.bMarks[startLine]! + state.tShift[startLine]!;
  const firstLine = state.src.slice(start, state.eMarks[startLine]);
  if (!firstLine.startsWith('$$')) return false;
  const rest = firstLine.slice(2);
  let content: string;
  let last = startLine;
  if (rest.trimEnd().endsWith('$$') && rest.trim().length > 2) {
    // One line: $$ … $$, with nothing after the closing pair.
    content = rest.trimEnd().slice(0, -2);
  } else {
    if (rest.includes('$$')) return false;
    const lines = [rest];
    let closed = false;
    for (last = startLine + 1; last < endLine; last += 1) {
      if (
        state.sCount[last]! < state.blkIndent &&
        state.src.slice(state.bMarks[last], state.eMarks[last]).trim() !== ''
      )
        break;
      const line = state.src.slice(state.bMarks[last]! + state.tShift[last]!, state.eMarks[last]);
      const closeAt = line.indexOf('$$');
      if (closeAt >= 0) {
        if (line.slice(closeAt + 2).trim() !== '') return false;
        lines.push(line.slice(0, closeAt));
        closed = true;
        break;
      }
      lines.push(line);
    }
    if (!closed) return false;
    content = lines.join('\n');
  }
  if (silent) return true;
  const token = state.push('math_block', 'div', 0);
  token.block = true;
  token.content = content.trim();
  token.markup = '$$';
  token.map = [startLine, last + 1];
  state.line = last + 1;
  return true;
}

/** ```math fences are formulas, not code. */
function mathFences(state: StateCore): void {
  for (const token of state.tokens) {
    if (token.type === 'fence' && token.info.trim().toLowerCase() === 'math') {
      token.type = 'math_block';
      token.content = token.content.trim();
    }
  }
}

export function mathPlugin(md: MarkdownIt): void {
  md.inline.ruler.after('escape', 'math_inline', mathInline);
  md.block.ruler.before('fence', 'math_block', mathBlock, {
    alt: ['paragraph', 'reference', 'blockquote', 'list'],
  });
  md.core.ruler.after('block', 'math_fences', mathFences);
  const escape = md.utils.escapeHtml;
  md.renderer.rules.math_inline = (tokens, index) => {
    const token = tokens[index]!;
    const display = token.markup === '$$' ? ' md-math-display' : '';
    return `<span class="md-math${display}">${escape(token.content)}</span>`;
  };
  md.renderer.rules.math_block = (tokens, index) =>
    `<div class="md-math md-math-display">${escape(tokens[index]!.content)}</div>\n`;
}
