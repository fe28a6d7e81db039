import { describe, expect, test } from 'vitest';
import { elementById } from '@/markdown/elementById';

describe('elementById', () => {
  test.each([
    ['an id used once, below the container', 'one', 'inside-one'],
    ['an id also used before the container: the one below it', 'twice', 'inside-twice'],
    ['an id used only outside', 'outside', null],
    ['an id nowhere on the page', 'nowhere', null],
    ['an id needing quotes', 'a"b', 'inside-quoted'],
  ])('%s', (_, id, expected) => {
    document.body.innerHTML =
      '<h2 id="outside">o</h2><h2 id="twice" data-name="outside-twice">t</h2>' +
      '<div class="view"><h2 id="one" data-name="inside-one">1</h2><h2 id="twice" data-name="inside-twice">2</h2>' +
      '<h2 id="a&quot;b" data-name="inside-quoted">3</h2></div>';
    const view = document.querySelector('.view')!;
    expect(elementById(view, id)?.getAttribute('data-name') ?? null).toBe(expected);
  });

  test('a container not in the page is searched itself', () => {
    document.body.innerHTML = '<h2 id="one">page</h2>';
    const detached = document.createElement('div');
    detached.innerHTML = '<h2 id="one" data-name="detached">x</h2><h2 id="two" data-name="two">y</h2>';
    expect(elementById(detached, 'one')?.getAttribute('data-name')).toBe('detached');
    expect(elementById(detached, 'two')?.getAttribute('data-name')).toBe('two');
  });
});
