// The sliced, off-thread render must end with exactly the page a one-shot render makes.
import { flushPromises, mount } from '@vue/test-utils';
import { defineComponent, h } from 'vue';
import { describe, expect, test } from 'vitest';
import features from '../fixtures/features.md?raw';
import hostile from '../fixtures/hostile.md?raw';
import { generatedDocument } from '../fixtures/generatedDocument';
import MarkdownBlockList from '@/components/MarkdownBlockList.vue';
import MarkdownReader from '@/components/MarkdownReader.vue';
import { extractOutline } from '@/markdown/wholeDocument';
import { renderDocumentBlocks } from '@/markdown/renderDocument';
import type { DocumentRender } from '@/markdown/documentRender';

const DOC = '/home/u/docs/long.md';

// The render each view says it holds, by a name of the test's own.
const renders = new Map<string, DocumentRender>();
const track = (key: string) => ({
  onRender: (render: DocumentRender | null) => void (render ? renders.set(key, render) : renders.delete(key)),
});
const renderFor = (key: string) => renders.get(key);
const prose = (count: number) =>
  Array.from(
    { length: count },
    (_, i) => `第 ${i} 段：这是很长的一段中文，**粗体**与[链接](https://example.org/${i})。`,
  ).join('\n\n');

const documents: [string, string][] = [
  ['the features fixture', features],
  ['the hostile fixture', hostile],
  [
    'references defined below their use',
    `See [the guide][g] and [x].\n\n${prose(400)}\n\n[g]: https://example.org/g\n[x]: /x\n`,
  ],
  ['a long run of prose, handed over in pieces', `# Prose\n\n${prose(3000)}\n\n## End\n\nlast words`],
  ['raw HTML left open before a long run', `<div class="open">\n\n${prose(2500)}\n\n\`\`\`js\nx\n\`\`\`\n`],
  ['a long run that meets raw HTML half way', `${prose(2000)}\n\n<details><summary>more\n\n${prose(1500)}\n`],
  [
    'raw HTML in table cells',
    `| a | b |\n|---|---|\n| <b>open | <i>x</i> |\n| ![i](p.png) | [l](javascript:alert(1)) |\n`,
  ],
  ['headings whose ids clash with the page', `# cookie\n\n# title\n\n# Title\n\n${prose(600)}\n\n# cookie`],
  // Runs of a document's own HTML long enough to be sanitised in a document of their own.
  [
    'a long run of raw HTML, images and hostile markup in it',
    `<table>\n${Array.from({ length: 900 }, (_, i) => `<tr><td><a href="https://e.example/${i}">v${i}</a></td><td><img src="p${i}.png" onerror="alert(1)"></td><td><a href="javascript:alert(${i})">x</a></td></tr>`).join('\n')}\n</table>\n\n${prose(50)}`,
  ],
  [
    'a raw HTML run long enough to come in pieces',
    `<div class="index">\n${Array.from({ length: 6000 }, (_, i) => `<p><a href="#s${i}">第 ${i} 节</a> <img src="i${i}.png"></p>`).join('\n')}\n</div>\n\n# After\n\n${prose(20)}`,
  ],
  // A 1 MB document is compared in the real web view by the whole-program tests.
  ['a generated document of about 150 KB', generatedDocument(150_000)],
];

const OneShot = defineComponent({
  props: { source: { type: String, required: true } },
  setup(props) {
    const blocks = renderDocumentBlocks(props.source, DOC);
    return () => h('article', { class: 'markdown-reader' }, [h(MarkdownBlockList, { blocks })]);
  },
});

async function slicedPage(source: string) {
  const wrapper = mount(MarkdownReader, { props: { source, mdFilePath: DOC, ...track('parity') } });
  const render = renderFor('parity')!;
  await render.whenSettled();
  await flushPromises();
  return { wrapper, render };
}

describe('sliced rendering', () => {
  test.each(documents)(
    '%s: same final page as a one-shot render',
    { timeout: 60_000 },
    async (_name, source) => {
      const { wrapper, render } = await slicedPage(source);
      expect(render.phase.value).toBe('complete');
      const expected = mount(OneShot, { props: { source } });
      // Each slice has a box of its own; inside the boxes, block for block, the same page.
      const slices = wrapper.findAll('article > .md-slice');
      expect(slices.length).toBe(render.slices.value.length);
      expect(wrapper.get('article').element.children.length).toBe(slices.length);
      expect(slices.map((slice) => slice.element.innerHTML).join('')).toBe(
        expected.get('article').element.innerHTML,
      );
      expect(render.outline.value).toEqual(extractOutline(source));
      expect(wrapper.find('.reader-loading').exists()).toBe(false);
      wrapper.unmount();
      expected.unmount();
    },
  );

  test('a long document is mounted in more than one slice', { timeout: 60_000 }, async () => {
    const { wrapper, render } = await slicedPage(generatedDocument(150_000));
    expect(render.slices.value.length).toBeGreaterThan(1);
    wrapper.unmount();
  });
});
