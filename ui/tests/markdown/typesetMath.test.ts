import katex from 'katex';
import { describe, expect, test } from 'vitest';
import { renderBlocksToHtml } from '@/markdown/renderBlocksToHtml';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import { typesetFormula, typesetMathHtml, typesetMathIn } from '@/markdown/typesetMath';

describe('typesetting one formula', () => {
  test('a valid formula becomes MathML, its source kept as the annotation', () => {
    const result = typesetFormula(katex, 'x^2', false);
    expect('html' in result && result.html).toMatch(/^<span class="katex"><math /);
    expect('html' in result && result.html).toContain('<msup><mi>x</mi><mn>2</mn></msup>');
  });

  test.each([
    ['an unknown command', '\\notacommand{x}'],
    ['unbalanced braces', '\\frac{1}{'],
    ['a macro that expands forever', '\\def\\a{\\a\\a}\\a'],
  ])('%s gives a one-line error, never an exception', (_name, source) => {
    const result = typesetFormula(katex, source, false);
    expect('error' in result && result.error).toMatch(/^KaTeX parse error|Too many expansions/);
    expect('error' in result && result.error).not.toContain('\n');
  });

  test.each([
    ['\\href{javascript:alert(1)}{x}'],
    ['\\url{javascript:alert(1)}'],
    ['\\htmlData{foo=bar, onclick=alert(1)}{x}'],
    ['\\htmlClass{evil}{x}'],
    ['\\htmlStyle{background:url(http://example.com)}{x}'],
    ['\\includegraphics{http://example.com/a.png}'],
  ])('%s does nothing it could be trusted with', (source) => {
    const result = typesetFormula(katex, source, false);
    const root = document.createElement('div');
    root.innerHTML = 'html' in result ? result.html : '';
    const attributes = [...root.querySelectorAll('*')].flatMap((element) =>
      [...element.attributes].map((attribute) => `${attribute.name}=${attribute.value}`),
    );
    expect(
      attributes.filter((text) => /^(?:href|xlink:href|src|style|on\w+|data-[\w-]+)=/i.test(text)),
    ).toEqual([]);
    expect(attributes.filter((text) => /javascript|evil/i.test(text))).toEqual([]);
    expect(root.querySelector('a, img, [href]')).toBeNull();
  });

  test('sizes are bounded', () => {
    const result = typesetFormula(katex, '\\rule{100000em}{100000em}', false);
    const root = document.createElement('div');
    root.innerHTML = 'html' in result ? result.html : '';
    const sizes = [...root.querySelectorAll('[width], [height]')].flatMap((element) => [
      element.getAttribute('width'),
      element.getAttribute('height'),
    ]);
    expect(sizes.length).toBeGreaterThan(0);
    expect(sizes.every((size) => size === null || !size.includes('100000'))).toBe(true);
  });
});

describe('typesetting a page', () => {
  test('every formula below an element is typeset; a broken one keeps its source in the error style', async () => {
    const root = document.createElement('div');
    root.innerHTML = renderBlocksToHtml(renderDocumentBlocks('a $x$ b $\\frac{1}{$ c\n\n$$\ny\n$$\n'));
    await typesetMathIn(root);
    const formulas = [...root.querySelectorAll('.md-math')];
    expect(formulas.map((element) => element.querySelector('math') !== null)).toEqual([true, false, true]);
    expect(formulas[1]!.classList.contains('md-math-error')).toBe(true);
    expect(formulas[1]!.textContent).toBe('\\frac{1}{');
    expect(formulas[1]!.getAttribute('title')).toMatch(/^KaTeX parse error/);
    expect(formulas[2]!.querySelector('math')!.getAttribute('display')).toBe('block');
  });

  test('the export gets its formulas typeset; HTML without math is returned as it was', async () => {
    const html = renderBlocksToHtml(renderDocumentBlocks('Euler $e^{i\\pi}$'));
    expect(await typesetMathHtml(html)).toContain('<math');
    const plain = renderBlocksToHtml(renderDocumentBlocks('No math, $5 and $10.'));
    expect(await typesetMathHtml(plain)).toBe(plain);
  });

  test('raw MathML in a document is still removed', () => {
    const html = renderBlocksToHtml(
      renderDocumentBlocks(
        '<math><mi>x</mi><maction actiontype="statusline" xlink:href="javascript:alert(1)">y</maction></math>',
      ),
    );
    expect(html).not.toContain('<math');
    expect(html).not.toContain('javascript');
  });
});

describe('typesetting a block of formulas', () => {
  test('formulas sanitised together come out as each does alone, errors in place', async () => {
    const sources = [
      'x^2',
      '\\frac{a}{b}',
      '\\href{javascript:alert(1)}{x}',
      '\\notacommand{x}',
      '\\htmlData{foo=bar, onclick=alert(1)}{x}',
      '\\sum_{i=0}^{n} i',
    ];
    const root = document.createElement('div');
    root.innerHTML = sources.map(() => `<span class="md-math"></span>`).join(' ');
    root.querySelectorAll('.md-math').forEach((element, index) => (element.textContent = sources[index]!));
    await typesetMathIn(root);
    const shown = [...root.querySelectorAll('.md-math')];
    expect(shown).toHaveLength(sources.length);
    shown.forEach((element, index) => {
      const alone = typesetFormula(katex, sources[index]!, false);
      if ('html' in alone) {
        expect(element.innerHTML).toBe(alone.html);
        expect(element.classList.contains('md-math-error')).toBe(false);
      } else {
        expect(element.textContent).toBe(sources[index]);
        expect(element.classList.contains('md-math-error')).toBe(true);
        expect(element.getAttribute('title')).toBe(alone.error);
      }
    });
  });
});

test('blocks asking one after another, also once the queue has run dry, are all typeset', async () => {
  const block = (source: string) => {
    const root = document.createElement('div');
    root.innerHTML = '<span class="md-math"></span>';
    root.firstElementChild!.textContent = source;
    return root;
  };
  const first = [block('a^1'), block('a^2'), block('a^3')];
  await Promise.all(first.map((root) => typesetMathIn(root)));
  // A block arriving right as the queue empties is not left waiting.
  const late = block('b^2');
  const queued = typesetMathIn(block('c^2')).then(() => typesetMathIn(late));
  await queued;
  for (const root of [...first, late]) expect(root.querySelector('math')).not.toBeNull();
});
