import { mount } from '@vue/test-utils';
import { expect, test } from 'vitest';
import MarkdownTable from '@/components/MarkdownTable.vue';

test('aligned columns get their alignment; a table without any has no style at all', () => {
  const aligned = mount(MarkdownTable, {
    props: {
      rows: [
        { header: true, cells: ['a', 'b', 'c'], align: ['right', 'center', ''] },
        { header: false, cells: ['1', '2', '3'], align: ['right', 'center', ''] },
      ],
    },
  });
  expect(aligned.findAll('th, td').map((cell) => cell.attributes('style') ?? null)).toEqual([
    'text-align: right;',
    'text-align: center;',
    null,
    'text-align: right;',
    'text-align: center;',
    null,
  ]);
  const plain = mount(MarkdownTable, { props: { rows: [{ header: false, cells: ['x'] }] } });
  expect(plain.html()).not.toContain('style');
});
