// Following links through a small stand-in of the reader: documents by path, one in front,
// one scroller shared by all, and headings that appear once "rendered".
import { expect, test } from 'vitest';
import { createDocumentLinks, headingIdsFor, type DocumentLinkServices } from '@/links/documentLinks';

interface Reader {
  services: DocumentLinkServices;
  front: () => string;
  scroller: { scrollTop: number; scrollHeight: number; clientHeight: number };
  scrolledTo: string[];
  opened: string[];
}

function reader(documents: Record<string, string[]>, start: string): Reader {
  let front = start;
  const scrolledTo: string[] = [];
  const opened: string[] = [];
  const scroller = { scrollTop: 0, scrollHeight: 5000, clientHeight: 500 };
  const root = document.createElement('div');
  const draw = () => {
    root.replaceChildren(
      ...(documents[front] ?? []).map((id) => {
        const heading = document.createElement('h2');
        heading.id = id;
        heading.scrollIntoView = () => void scrolledTo.push(`${front}#${id}`);
        return heading;
      }),
    );
  };
  draw();
  const services: DocumentLinkServices = {
    activePath: () => front,
    samePath: (a, b) => a === b,
    open: async (path) => {
      opened.push(path);
      if (!(path in documents)) return false;
      front = path;
      draw();
      return true;
    },
    scroller: () => scroller as unknown as HTMLElement,
    frontRoot: () => root,
    waitFor: async (found) => found(),
    settle: async () => {},
  };
  return { services, front: () => front, scroller, scrolledTo, opened };
}

test('a link opens the document at its heading; back returns to the earlier place, forward again', async () => {
  const r = reader({ '/d/a.md': ['intro'], '/d/b.md': ['安装', 'usage'] }, '/d/a.md');
  const links = createDocumentLinks(r.services);
  r.scroller.scrollTop = 1234;
  await links.follow('/d/b.md', '安装');
  expect(r.front()).toBe('/d/b.md');
  expect(r.scrolledTo).toEqual(['/d/b.md#安装']);
  r.scroller.scrollTop = 300;
  await links.go('back');
  expect([r.front(), r.scroller.scrollTop]).toEqual(['/d/a.md', 1234]);
  await links.go('forward');
  expect([r.front(), r.scroller.scrollTop]).toEqual(['/d/b.md', 300]);
  await links.go('forward');
  expect(r.front()).toBe('/d/b.md');
});

test.each([
  ['names no heading', 'nowhere', []],
  ['is empty', '', []],
  ['is heading text, not its id', 'Usage', ['/d/b.md#usage']],
])(
  'a fragment that %s leaves the document at its top or finds its heading',
  async (_name, fragment, scrolled) => {
    const r = reader({ '/d/a.md': [], '/d/b.md': ['usage'] }, '/d/a.md');
    r.scroller.scrollTop = 800;
    await createDocumentLinks(r.services).follow('/d/b.md', fragment);
    expect(r.scrolledTo).toEqual(scrolled);
    if (scrolled.length === 0) expect(r.scroller.scrollTop).toBe(0);
  },
);

test('a missing document changes nothing and leaves no way back', async () => {
  const r = reader({ '/d/a.md': [] }, '/d/a.md');
  const links = createDocumentLinks(r.services);
  await links.follow('/d/missing.md', '');
  expect(r.opened).toEqual(['/d/missing.md']);
  expect(r.front()).toBe('/d/a.md');
  r.opened.length = 0;
  await links.go('back');
  expect(r.opened).toEqual([]);
});

test('the open document is not read again for a link into itself', async () => {
  const r = reader({ '/d/a.md': ['end'] }, '/d/a.md');
  await createDocumentLinks(r.services).follow('/d/a.md', 'end');
  expect(r.opened).toEqual([]);
  expect(r.scrolledTo).toEqual(['/d/a.md#end']);
});

test('hovering a document link shows its target until the pointer leaves', () => {
  const links = createDocumentLinks(reader({}, '/d/a.md').services);
  links.hover('/d/b.md');
  expect(links.hovered.value).toBe('/d/b.md');
  links.hover(null);
  expect(links.hovered.value).toBe('');
});

test.each([
  ['usage', ['usage']],
  ['安装 指南', ['安装 指南', '安装-指南']],
  ['Getting Started', ['Getting Started', 'getting-started']],
])('fragment %j may name ids %j', (fragment, ids) => {
  expect(headingIdsFor(fragment)).toEqual(ids);
});
