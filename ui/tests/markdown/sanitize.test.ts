// What the reader relies on from the sanitiser, run over small fragments.
import { describe, expect, test } from 'vitest';
import { sanitizeHtml, sanitizeRun } from '@/markdown/sanitize';

describe('removed', () => {
  test.each([
    ['script', '<p>a</p><script>alert(1)</script>', '<p>a</p>'],
    ['event handlers', '<img src="x.png" onerror="alert(1)" onload="alert(2)">', '<img src="x.png">'],
    ['script URLs', '<a href="javascript:alert(1)">x</a>', '<a>x</a>'],
    ['data URLs on links', '<a href="data:text/html,hi">x</a>', '<a>x</a>'],
    ['SVG', '<p>a<svg onload="alert(1)"><circle r="1"></circle></svg></p>', '<p>a</p>'],
    ['MathML', '<p>a<math><mi>x</mi></math></p>', '<p>a</p>'],
    ['iframe srcdoc', '<iframe srcdoc="<script>alert(1)</script>"></iframe>', ''],
    ['object and embed', '<object data="x.swf"></object><embed src="x.swf">', ''],
    ['meta refresh', '<meta http-equiv="refresh" content="0;url=https://e.example">', ''],
    ['base and link', '<base href="https://e.example/"><link rel="stylesheet" href="x.css">', ''],
    ['style elements', '<style>body{display:none}</style><p>a</p>', '<p>a</p>'],
    [
      'popover invokers',
      '<button popovertarget="p" popovertargetaction="show">b</button><div popover="" id="p">x</div>',
      '<button type="button">b</button><div id="p">x</div>',
    ],
    ['download links', '<a href="#x" download="page.html">d</a>', '<a href="#x">d</a>'],
    [
      'clobbering ids',
      '<h1 id="title">T</h1><form name="forms"></form><img name="cookie">',
      '<h1>T</h1><form></form><img>',
    ],
  ])('%s', (_, html, clean) => {
    expect(sanitizeHtml(html)).toBe(clean);
    expect(sanitizeRun(html, 'own-document')).toBe(clean);
  });
});

describe('kept', () => {
  test.each([
    ['ids that name nothing', '<h2 id="usage">U</h2>', '<h2 id="usage">U</h2>'],
    [
      'in-page and web links',
      '<a href="#usage">u</a><a href="https://e.example/a?b=1&amp;c=2">w</a>',
      '<a href="#usage">u</a><a href="https://e.example/a?b=1&amp;c=2">w</a>',
    ],
    ['data images', '<img src="data:image/png;base64,AAAA">', '<img src="data:image/png;base64,AAAA">'],
    ['inline styles', '<span style="color: red">r</span>', '<span style="color: red">r</span>'],
    [
      'image maps',
      '<map name="m"><area href="other.md" coords="0,0,1,1"></map>',
      '<map name="m"><area href="other.md" coords="0,0,1,1"></map>',
    ],
  ])('%s', (_, html, clean) => {
    expect(sanitizeHtml(html)).toBe(clean);
    expect(sanitizeRun(html, 'own-document')).toBe(clean);
  });
});

test('forms cannot say where to submit, and their buttons do not submit', () => {
  const clean = sanitizeHtml(
    '<form action="https://e.example/steal" method="post" enctype="text/plain"><input name="q"><button>Send</button><button type="submit">Go</button><button type="reset">R</button></form>',
  );
  expect(clean).toBe(
    '<form><input name="q"><button type="button">Send</button><button type="button">Go</button><button type="button">R</button></form>',
  );
});

test('a run left open is closed, and stray closing tags are dropped', () => {
  expect(sanitizeHtml('<ul>\n<li>two')).toBe('<ul>\n<li>two</li></ul>');
  expect(sanitizeHtml('</li>\n</ul>\n').trim()).toBe('');
});

// A long run is parsed into a document of its own, a short one into the shared inert
// document: a run must come out the same either way, also where parsing a whole document
// differs from parsing the content of a body.
test.each([
  ['a table after an open paragraph', '<p>a<table><tr><td>1</td></tr></table>b'],
  ['leading white space', '\n  <p>a</p>'],
  ['elements of a head', '<title>t</title><meta charset="utf-8"><link rel="x"><p>a</p>'],
  ['html and body tags inside', '<p>a</p><body class="x"><p>b</p></body></html><p>c</p>'],
  ['a frameset', '<frameset><frame src="x.html"></frameset><p>a</p>'],
  ['comments, plain and holding markup', '<!-- note --><p>a</p><!-- <img src=x onerror=alert(1)> -->'],
  ['an unclosed run', '<details><summary>s</summary><div><p>a'],
  ['stray closing tags', '</div></p><p>a</p></span>'],
  ['entities and a bare ampersand', '<p>&lt;b&gt; &amp; & &nbsp; &#x4e2d;</p>'],
  ['a template and noscript', '<template><p>t</p></template><noscript><p>n</p></noscript>'],
  [
    'the hostile mix',
    '<a href="javascript:alert(1)">x</a><img src=x onerror=alert(1)><svg onload=alert(1)></svg><form action="https://e.example"><button>b</button></form>',
  ],
])('a run comes out the same parsed either way: %s', (_, html) => {
  const inPlace = sanitizeRun(html, 'in-place');
  expect(sanitizeRun(html, 'own-document')).toBe(inPlace);
  // Long enough for its own document through the usual entry.
  const long = html + '<p>x</p>'.repeat(2100);
  expect(sanitizeHtml(long)).toBe(sanitizeRun(long, 'in-place'));
});
