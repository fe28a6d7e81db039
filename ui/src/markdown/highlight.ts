// Code highlighting with a fixed set of grammars. Guessing a language from the code is never
// attempted: a fence without a known language is shown as plain escaped text.
import hljsCore from 'highlight.js/lib/core';
import bash from 'highlight.js/lib/languages/bash';
import css from 'highlight.js/lib/languages/css';
import ini from 'highlight.js/lib/languages/ini';
import java from 'highlight.js/lib/languages/java';
import javascript from 'highlight.js/lib/languages/javascript';
import json from 'highlight.js/lib/languages/json';
import markdown from 'highlight.js/lib/languages/markdown';
import plaintext from 'highlight.js/lib/languages/plaintext';
import powershell from 'highlight.js/lib/languages/powershell';
import python from 'highlight.js/lib/languages/python';
import rust from 'highlight.js/lib/languages/rust';
import shell from 'highlight.js/lib/languages/shell';
import sql from 'highlight.js/lib/languages/sql';
import typescript from 'highlight.js/lib/languages/typescript';
import xml from 'highlight.js/lib/languages/xml';
import yaml from 'highlight.js/lib/languages/yaml';
import type { LanguageFn } from 'highlight.js';

// A private instance, so no other code on the page can add grammars or detection to it.
const hljs = hljsCore.newInstance();

const REGISTRATIONS: ReadonlyArray<readonly [LanguageFn, readonly string[]]> = [
  [bash, ['bash']],
  [css, ['css']],
  [ini, ['ini']],
  [java, ['java']],
  [javascript, ['javascript', 'js']],
  [json, ['json']],
  [markdown, ['markdown', 'md']],
  [plaintext, ['plaintext']],
  [powershell, ['powershell', 'ps1']],
  [python, ['python', 'py']],
  [rust, ['rust', 'rs']],
  // "sh" as a registered name wins over the Bash grammar's alias of the same name.
  [shell, ['shell', 'sh']],
  [sql, ['sql']],
  [typescript, ['typescript', 'ts']],
  [xml, ['xml', 'html']],
  [yaml, ['yaml', 'yml']],
];

for (const [grammar, names] of REGISTRATIONS) {
  for (const name of names) hljs.registerLanguage(name, grammar);
}

/** The first word of a fence's info string, lower-cased; empty when there is none. */
export function fenceLanguage(info: string): string {
  return (info.trim().split(/\s+/)[0] ?? '').toLowerCase();
}

/** The registered names (not aliases), for checking the set of grammars. */
export function registeredLanguageNames(): string[] {
  return hljs.listLanguages();
}

/** The display name of the grammar a fence word selects, or undefined when none does. */
export function grammarNameFor(word: string): string | undefined {
  return word === '' ? undefined : hljs.getLanguage(word)?.name;
}

function plainHtml(code: string): string {
  return hljs.highlight(code, { language: 'plaintext', ignoreIllegals: true }).value;
}

/** Highlighted HTML for `code`, chosen by the first word of `info`; escaped text otherwise. */
export function highlightCode(code: string, info: string): string {
  const word = fenceLanguage(info);
  if (word !== '' && hljs.getLanguage(word)) {
    try {
      return hljs.highlight(code, { language: word, ignoreIllegals: true }).value;
    } catch {
      // A grammar that fails on this input falls back to plain text below.
    }
  }
  return plainHtml(code);
}
