import { expect, test } from 'vitest';
import { renderBlocksToHtml } from '@/markdown/renderBlocksToHtml';
import { renderDocumentBlocks } from '@/markdown/renderDocument';

test('every kind of block in its string form, one line break between blocks', () => {
  const html = renderBlocksToHtml(
    renderDocumentBlocks('# Hi\n\n```\na < b\nc\n```\n\n| h |\n|---|\n| *c* |\n'),
  );
  expect(html).toBe(
    [
      '<div class="md-html-block"><h1 id="hi">Hi</h1>\n</div>',
      '<div class="md-code-block">',
      '<div class="md-code-toolbar"><span class="md-code-lang">text</span></div>',
      '<div class="md-code-scroll">',
      '<div class="md-code-gutter" aria-hidden="true"><span class="md-code-ln">1</span><span class="md-code-ln">2</span></div>',
      '<pre class="md-code-pre"><code class="hljs language-text">a &lt; b\nc</code></pre>',
      '</div></div>',
      '<div class="md-table-wrap"><table class="md-table"><thead><tr><th>h</th></tr></thead><tbody><tr><td><em>c</em></td></tr></tbody></table></div>',
    ].join('\n'),
  );
});

test('a table without header rows has no thead but always a tbody', () => {
  expect(renderBlocksToHtml([{ kind: 'table', rows: [] }])).toBe(
    '<div class="md-table-wrap"><table class="md-table"><tbody></tbody></table></div>',
  );
  expect(renderBlocksToHtml([{ kind: 'table', rows: [{ header: false, cells: ['a'] }] }])).toBe(
    '<div class="md-table-wrap"><table class="md-table"><tbody><tr><td>a</td></tr></tbody></table></div>',
  );
});

test('a crafted language label cannot leave its element or attribute', () => {
  const html = renderBlocksToHtml(
    renderDocumentBlocks('```"\'><img/src=x/onerror=alert(1)>&amp; more\nbody\n```\n'),
  );
  const container = document.createElement('div');
  container.innerHTML = html;
  expect(container.querySelector('img')).toBeNull();
  const label = '"\'><img/src=x/onerror=alert(1)>&';
  expect(container.querySelector('.md-code-lang')?.textContent).toBe(label);
  expect(container.querySelector('code')?.getAttribute('class')).toBe(`hljs language-${label}`);
  expect(container.querySelector('code')?.textContent).toBe('body');
});

test('aligned columns carry one of the three alignments, and nothing else', () => {
  const html = renderBlocksToHtml(
    renderDocumentBlocks('| a | b | c |\n|:-|:-:|-:|\n| <span style="color:red">x</span> | y | z |\n'),
  );
  expect(html).toContain(
    '<th style="text-align: left;">a</th><th style="text-align: center;">b</th><th style="text-align: right;">c</th>',
  );
  expect(html.match(/style="/g)).toHaveLength(7);
});
