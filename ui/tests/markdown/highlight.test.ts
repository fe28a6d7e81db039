import { describe, expect, test } from 'vitest';
import { grammarNameFor, highlightCode, registeredLanguageNames } from '@/markdown/highlight';

// Registered names and the aliases the grammars bring, with the grammar each selects.
const REGISTRATIONS: ReadonlyArray<[string, string[], string[]]> = [
  ['Bash', ['bash'], ['zsh']],
  ['CSS', ['css'], []],
  ['TOML, also INI', ['ini'], ['toml']],
  ['Java', ['java'], ['jsp']],
  ['JavaScript', ['javascript', 'js'], ['jsx', 'mjs', 'cjs']],
  ['JSON', ['json'], ['jsonc', 'json5']],
  ['Markdown', ['markdown', 'md'], ['mkdown', 'mkd']],
  ['Plain text', ['plaintext'], ['text', 'txt']],
  ['PowerShell', ['powershell', 'ps1'], ['pwsh', 'ps']],
  ['Python', ['python', 'py'], ['gyp', 'ipython']],
  ['Rust', ['rust', 'rs'], []],
  ['Shell Session', ['shell', 'sh'], ['console', 'shellsession']],
  ['SQL', ['sql'], []],
  ['TypeScript', ['typescript', 'ts'], ['tsx', 'mts', 'cts']],
  ['HTML, XML', ['xml', 'html'], ['xhtml', 'rss', 'atom', 'xjb', 'xsd', 'xsl', 'plist', 'wsf', 'svg']],
  ['YAML', ['yaml', 'yml'], []],
];

describe('registrations', () => {
  test('exactly the listed names are registered', () => {
    const expected = REGISTRATIONS.flatMap(([, names]) => names).sort();
    expect(registeredLanguageNames().sort()).toEqual(expected);
  });

  test.each(
    REGISTRATIONS.flatMap(([grammar, names, aliases]) =>
      [...names, ...aliases].map((word) => [word, grammar] as const),
    ),
  )('%s selects %s', (word, grammar) => {
    expect(grammarNameFor(word)).toBe(grammar);
  });

  test.each(['go', 'c', 'cpp', 'dockerfile', 'constructor', '__proto__'])('%s is unknown', (word) => {
    expect(grammarNameFor(word)).toBeUndefined();
  });
});

describe('highlightCode', () => {
  test('sh is a shell session: the prompt is marked, not parsed as Bash', () => {
    const session = highlightCode('$ echo hi\nhi', 'sh');
    expect(session).toContain('<span class="hljs-meta prompt_">$ </span>');
    expect(session).toBe(highlightCode('$ echo hi\nhi', 'console'));
    expect(session).not.toBe(highlightCode('$ echo hi\nhi', 'bash'));
  });

  test('the first word of the info string picks the language, in any case', () => {
    const expected = highlightCode('def f(): pass', 'python');
    expect(expected).toContain('hljs-keyword');
    expect(highlightCode('def f(): pass', 'Python extra words')).toBe(expected);
    expect(highlightCode('def f(): pass', '  PY\tx')).toBe(expected);
  });

  test.each(['go', '', '   ', '"><img src=x>'])('info %j shows the code escaped, undetected', (info) => {
    const code = 'if a < b && c > "d" { return }';
    expect(highlightCode(code, info)).toBe('if a &lt; b &amp;&amp; c &gt; &quot;d&quot; { return }');
  });

  test('illegal input for a grammar still gives escaped text', () => {
    const html = highlightCode('<<<\u0000 }}} "unterminated', 'json');
    expect(html).toContain('&lt;&lt;&lt;');
    expect(html).not.toContain('<<<');
  });
});
