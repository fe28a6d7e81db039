// The theme stylesheet against the colour table, and the promise that no theme leaves a
// property to the light defaults of the base sheet.
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { COLOR_THEMES, READER_WIDTHS, readerWidthClass } from '@/prefs/themes';

interface Rule {
  media: string | null;
  selectors: string[];
  declarations: Map<string, string>;
}

function parseRules(css: string): Rule[] {
  const rules: Rule[] = [];
  const walk = (text: string, media: string | null) => {
    let at = 0;
    for (;;) {
      const open = text.indexOf('{', at);
      if (open < 0) return;
      let depth = 1;
      let close = open + 1;
      for (; depth > 0; close++) {
        if (text[close] === '{') depth++;
        else if (text[close] === '}') depth--;
      }
      const prelude = text.slice(at, open).trim();
      const body = text.slice(open + 1, close - 1);
      if (prelude.startsWith('@media')) walk(body, prelude);
      else {
        const declarations = new Map<string, string>();
        for (const part of body.split(';')) {
          const colon = part.indexOf(':');
          if (colon > 0) declarations.set(part.slice(0, colon).trim(), part.slice(colon + 1).trim());
        }
        rules.push({ media, selectors: prelude.split(',').map((s) => s.trim()), declarations });
      }
      at = close;
    }
  };
  walk(css.replace(/\/\*[\s\S]*?\*\//g, ''), null);
  return rules;
}

// Read from disk: Vitest hands stylesheet imports to tests empty, even as raw text.
const css = readFileSync(
  resolve(dirname(fileURLToPath(import.meta.url)), '../../src/styles/themes.css'),
  'utf8',
);
const rules = parseRules(css);

function declarationsFor(selector: string, media: string | null = null): Record<string, string> {
  const merged: Record<string, string> = {};
  for (const rule of rules) {
    if (rule.media === media && rule.selectors.includes(selector))
      Object.assign(merged, Object.fromEntries(rule.declarations));
  }
  return merged;
}

const theme = (id: string, media: string | null = null) =>
  declarationsFor(`html[data-color-theme='${id}']`, media);

const TABLE: Record<string, [string, string, string, string, string]> = {
  'color-scheme': ['light', 'dark', 'light', 'light', 'light'],
  '--bg': ['#fafafa', '#09090b', '#f7f3eb', '#fff', '#f2f6f4'],
  '--text': ['#0f172a', '#fafafa', '#3d3832', '#000', '#1a2e28'],
  '--muted': ['#64748b', '#a1a1aa', '#7a7268', '#1a1a1a', '#5c6f68'],
  '--border': ['#e2e8f0', '#3f3f46', '#e8dfd0', '#000', '#cdd9d3'],
  '--panel-bg': ['#f1f5f9', '#18181b', '#efe9dc', '#f0f0f0', '#e8efeb'],
  '--titlebar-bg': ['#f8fafc', '#27272a', '#f3ede2', '#e8e8e8', '#eef4f1'],
  '--tab-active-bg': ['#fff', '#0f0f11', '#faf6ef', '#fff', '#f8fbf9'],
  '--accent': ['#2563eb', '#60a5fa', '#b45309', '#00c', '#047857'],
  '--btn-bg': ['#fff', '#27272a', '#faf6ef', '#fff', '#f8fbf9'],
  '--code-bg': ['#0f172a0f', '#ffffff14', '#3d383214', '#eee', '#1a2e2812'],
};
const TABLE_THEMES = ['cloud-light', 'space-dark', 'warm-eye', 'high-contrast', 'forest'];

describe('the theme stylesheet', () => {
  it.each(TABLE_THEMES.map((id, column) => [id, column] as const))('gives %s its colours', (id, column) => {
    const expected = Object.fromEntries(
      Object.entries(TABLE).map(([name, values]) => [name, values[column]]),
    );
    expect(theme(id)).toMatchObject(expected);
  });

  it('gives "system" the light colours, and the dark ones while the system prefers dark', () => {
    expect(theme('system')).toEqual(theme('cloud-light'));
    expect(declarationsFor("html[data-color-theme='system'][data-system-scheme='dark']")).toEqual(
      theme('space-dark'),
    );
  });

  it('defines in every theme each property the page and this sheet read', () => {
    const read = new Set(
      [...css.matchAll(/var\((--[\w-]+)\)/g)]
        .map((match) => match[1]!)
        .filter((name) => name !== '--reader-zoom'),
    );
    const wanted = [
      ...Object.keys(TABLE),
      '--error-text',
      '--error-bg',
      '--caption-hover-bg',
      // The rendered document's callouts, read by the reader's sheet.
      '--alert-note',
      '--alert-tip',
      '--alert-important',
      '--alert-warning',
      '--alert-caution',
      ...read,
    ].sort();
    const themes = COLOR_THEMES.map((entry) => entry.id);
    for (const id of themes) expect(Object.keys(theme(id)).sort(), id).toEqual([...new Set(wanted)].sort());
  });

  it.each([
    ['compact', '40rem'],
    ['standard', '52rem'],
    ['relaxed', '56rem'],
    ['fit', 'min(100%, 72rem)'],
    ['full', 'none'],
  ] as const)('limits the %s width to %s', (mode, maxWidth) => {
    expect(declarationsFor(`.reader-page.${readerWidthClass(mode)}`)['max-width']).toBe(maxWidth);
  });

  it('has a width rule for every width the menus offer', () => {
    for (const { id } of READER_WIDTHS) {
      expect(declarationsFor(`.reader-page.${readerWidthClass(id)}`), id).toHaveProperty('max-width');
    }
  });
});
