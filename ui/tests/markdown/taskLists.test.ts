import { expect, test } from 'vitest';
import { renderDocumentBlocks } from '@/markdown/renderDocument';

function html(markdown: string): string {
  return renderDocumentBlocks(markdown)
    .map((block) => (block.kind === 'html' ? block.html : ''))
    .join('');
}

const BOX = '<input type="checkbox" class="md-task-box" disabled="">';
const CHECKED = '<input type="checkbox" class="md-task-box" disabled="" checked="">';

test.each([
  ['- [ ] todo', `<li class="md-task-item">${BOX}todo</li>`],
  ['- [x] done', `<li class="md-task-item">${CHECKED}done</li>`],
  ['- [X] Done', `<li class="md-task-item">${CHECKED}Done</li>`],
  ['1. [ ] numbered', `<li class="md-task-item">${BOX}numbered</li>`],
  ['- [ ]', `<li class="md-task-item">${BOX}</li>`],
  ['- [x] **bold** text', `<li class="md-task-item">${CHECKED}<strong>bold</strong> text</li>`],
  ['- [ ] loose\n\n- [x] items', `<li class="md-task-item">\n<p>${BOX}loose</p>\n</li>`],
])('%j is a task', (markdown, expected) => {
  expect(html(markdown)).toContain(expected);
});

test('nested task lists are tasks at every level', () => {
  const out = html('- [ ] outer\n  - [x] inner\n    - plain\n');
  expect(out.match(/md-task-item/g)).toHaveLength(2);
  expect(out).toContain('<li>plain</li>');
});

test.each([
  ['- [] no space inside', '<li>[] no space inside</li>'],
  ['- [y] other letter', '<li>[y] other letter</li>'],
  ['- text [ ] later', '<li>text [ ] later</li>'],
  ['[ ] not in a list', '<p>[ ] not in a list</p>'],
  ['- `[ ]` in code', '<li><code>[ ]</code> in code</li>'],
  ['- [ ]not separated', '<li>[ ]not separated</li>'],
])('%j is not a task', (markdown, expected) => {
  expect(html(markdown)).toContain(expected);
});

test('a checkbox written as raw HTML in the document is left as the sanitiser leaves it', () => {
  expect(html('<input type="checkbox" onclick="alert(1)">')).not.toContain('onclick');
});
