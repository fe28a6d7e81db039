import { describe, expect, test } from 'vitest';
import { renderDocumentBlocks } from '@/markdown/renderDocument';

function html(markdown: string): string {
  return renderDocumentBlocks(markdown)
    .map((block) => (block.kind === 'html' ? block.html : ''))
    .join('');
}

describe('alerts', () => {
  test.each([
    ['NOTE', 'note', '注意'],
    ['TIP', 'tip', '提示'],
    ['IMPORTANT', 'important', '重要'],
    ['WARNING', 'warning', '警告'],
    ['CAUTION', 'caution', '小心'],
    ['note', 'note', '注意'],
  ])('[!%s] is a %s callout titled %s', (marker, kind, title) => {
    expect(html(`> [!${marker}]\n> Body *text*.\n`)).toBe(
      `<div class="md-alert md-alert-${kind}">\n<p class="md-alert-title">${title}</p>\n<p>Body <em>text</em>.</p>\n</div>\n`,
    );
  });

  test('later paragraphs, lists and a marker alone are kept', () => {
    expect(html('> [!TIP]\n>\n> - one\n> - two\n')).toBe(
      '<div class="md-alert md-alert-tip">\n<p class="md-alert-title">提示</p>\n<ul>\n<li>one</li>\n<li>two</li>\n</ul>\n</div>\n',
    );
    expect(html('> [!WARNING]\n')).toBe(
      '<div class="md-alert md-alert-warning">\n<p class="md-alert-title">警告</p>\n</div>\n',
    );
  });

  test.each([
    ['text after the marker', '> [!NOTE] <b onclick="x()">title</b>\n> body'],
    ['an unknown kind', '> [!DANGER]\n> body'],
    ['the marker not first', '> body\n> [!NOTE]'],
    ['no block quote', '[!NOTE]\nbody'],
  ])('%s stays a plain block quote or paragraph', (_name, markdown) => {
    const out = html(markdown);
    expect(out).not.toContain('md-alert');
    expect(out).not.toContain('onclick');
  });

  test('a nested quote inside an alert is closed where it should be', () => {
    expect(html('> [!NOTE]\n> a\n> > inner\n>\n> b\n')).toBe(
      '<div class="md-alert md-alert-note">\n<p class="md-alert-title">注意</p>\n<p>a</p>\n<blockquote>\n<p>inner</p>\n</blockquote>\n<p>b</p>\n</div>\n',
    );
  });
});
