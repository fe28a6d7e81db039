// A leading front-matter block (YAML between `---` lines, TOML between `+++` lines) is the
// document's metadata, not its text. It is read as top-level keys and values (a nested value
// keeps its source text) and shown as a small table in a collapsed "文档属性" block; a block
// that cannot be read that way is shown as its source in a code block.
import type MarkdownIt from 'markdown-it';
import type StateBlock from 'markdown-it/lib/rules_block/state_block.mjs';

export type FrontMatterSyntax = 'yaml' | 'toml';

export interface FrontMatterEntry {
  key: string;
  value: string;
}

const FENCES: Record<FrontMatterSyntax, { open: RegExp; close: RegExp }> = {
  yaml: { open: /^---[ \t]*$/, close: /^(?:---|\.\.\.)[ \t]*$/ },
  toml: { open: /^\+\+\+[ \t]*$/, close: /^\+\+\+[ \t]*$/ },
};

const YAML_KEY =
  /^("(?:[^"\\]|\\.)*"|'(?:[^']|'')*'|[^\s#:"'\-?[\]{},&*!|>%@`][^:#]*?|-[^\s:#][^:#]*?)[ \t]*:(?:[ \t]+(.*?))?[ \t]*$/;
const TOML_KEY = /^("(?:[^"\\]|\\.)*"|'[^']*'|[A-Za-z0-9_.-]+)[ \t]*=[ \t]*(.*?)[ \t]*$/;
const TOML_TABLE = /^\[\[?[^\]]+\]\]?[ \t]*(?:#.*)?$/;

function unquote(text: string): string {
  if (
    text.length >= 2 &&
    ((text.startsWith('"') && text.endsWith('"')) || (text.startsWith("'") && text.endsWith("'")))
  ) {
    return text.slice(1, -1);
  }
  return text;
}

function dedent(lines: readonly string[]): string {
  const indents = lines.filter((line) => line.trim() !== '').map((line) => /^[ \t]*/.exec(line)![0].length);
  const cut = indents.length === 0 ? 0 : Math.min(...indents);
  return lines
    .map((line) => line.slice(cut))
    .join('\n')
    .trim();
}

function readYaml(lines: readonly string[]): FrontMatterEntry[] | null {
  const entries: { key: string; value: string; nested: string[] }[] = [];
  for (const line of lines) {
    if (line.startsWith('#')) continue;
    if (line.trim() === '') {
      entries.at(-1)?.nested.push(line);
      continue;
    }
    const nestedLine = /^[ \t]/.test(line) || line.startsWith('- ') || line === '-';
    if (nestedLine) {
      const last = entries.at(-1);
      if (!last) return null;
      last.nested.push(line);
      continue;
    }
    const match = YAML_KEY.exec(line);
    if (!match) return null;
    entries.push({ key: unquote(match[1]!.trim()), value: match[2] ?? '', nested: [] });
  }
  return entries.map(({ key, value, nested }) => {
    const inner = dedent(nested);
    if (value === '') return { key, value: inner };
    return { key, value: inner === '' ? unquote(value) : `${value}\n${inner}` };
  });
}

/** Whether a TOML value goes on below its line (an array or a multi-line string left open). */
function tomlValueOpen(value: string): boolean {
  const brackets = (value.match(/\[/g)?.length ?? 0) - (value.match(/\]/g)?.length ?? 0);
  const triples = (value.match(/"""|'''/g)?.length ?? 0) % 2;
  return brackets > 0 || triples === 1;
}

function readToml(lines: readonly string[]): FrontMatterEntry[] | null {
  const entries: FrontMatterEntry[] = [];
  let tableLines: string[] | null = null;
  for (const line of lines) {
    const trimmed = line.trim();
    const last = entries.at(-1);
    if (tableLines === null && last && tomlValueOpen(last.value)) {
      last.value += `\n${trimmed}`;
      continue;
    }
    if (TOML_TABLE.test(trimmed)) {
      tableLines = [];
      entries.push({ key: trimmed.replace(/[ \t]*#.*$/, '').replace(/^\[+|\]+$/g, ''), value: '' });
      continue;
    }
    if (tableLines !== null) {
      tableLines.push(line);
      last!.value = dedent(tableLines);
      continue;
    }
    if (trimmed === '' || trimmed.startsWith('#')) continue;
    const match = TOML_KEY.exec(trimmed);
    if (!match) return null;
    entries.push({ key: unquote(match[1]!), value: unquote(match[2]!) });
  }
  return entries;
}

/** The entries of a front-matter block's inner text, or null when it cannot be read. */
export function readFrontMatter(syntax: FrontMatterSyntax, text: string): FrontMatterEntry[] | null {
  const lines = text.split('\n');
  return syntax === 'yaml' ? readYaml(lines) : readToml(lines);
}

/** The title of the block the metadata is shown in. */
export const FRONT_MATTER_TITLE = '文档属性';

function frontMatterRule(state: StateBlock, startLine: number, endLine: number, silent: boolean): boolean {
  if (startLine !== 0 || state.parentType !== 'root' || state.tokens.length > 0) return false;
  const lineText = (line: number) =>
    state.src.slice(state.bMarks[line]! + state.tShift[line]!, state.eMarks[line]);
  if (state.tShift[0] !== 0) return false;
  const first = lineText(0);
  const syntax = (Object.keys(FENCES) as FrontMatterSyntax[]).find((name) => FENCES[name].open.test(first));
  if (!syntax) return false;
  let close = 1;
  while (close < endLine && !(state.sCount[close] === 0 && FENCES[syntax].close.test(lineText(close))))
    close += 1;
  if (close >= endLine) return false;
  if (silent) return true;
  const token = state.push('front_matter', '', 0);
  token.block = true;
  token.info = syntax;
  token.content = state.src.slice(state.bMarks[1], state.bMarks[close]).replace(/\n$/, '');
  token.map = [0, close + 1];
  state.line = close + 1;
  return true;
}

/** Reads a leading front-matter block into a `front_matter` token (info: its syntax). */
export function frontMatterPlugin(md: MarkdownIt): void {
  md.block.ruler.before('table', 'front_matter', frontMatterRule);
  md.renderer.rules.front_matter = (tokens, index) => {
    const token = tokens[index]!;
    const entries = readFrontMatter(token.info as FrontMatterSyntax, token.content) ?? [];
    const escape = md.utils.escapeHtml;
    const rows = entries.map(({ key, value }) => `<tr><th>${escape(key)}</th><td>${escape(value)}</td></tr>`);
    return (
      // The title is drawn by the stylesheet, so find in page never matches it above the text.
      `<details class="md-front-matter"><summary aria-label="${FRONT_MATTER_TITLE}"></summary>` +
      `<table><tbody>${rows.join('')}</tbody></table></details>\n`
    );
  };
}
