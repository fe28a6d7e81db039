// Clicks in rendered content inside the desktop shell: web and mail links go to the host's
// opener service, in-page anchors scroll within their own view, everything else is swallowed.
import { mount } from '@vue/test-utils';
import { h } from 'vue';
import { beforeEach, expect, test, vi } from 'vitest';

const hostMessages = vi.hoisted(() => {
  const messages: unknown[] = [];
  // A stand-in for the host, present before the channel module captures it.
  Object.assign(window, {
    webkit: {
      messageHandlers: {
        lorvane: {
          postMessage: (message: { kind?: string }) => (
            messages.push(message),
            // The host answers commands with JSON text.
            Promise.resolve(message.kind === 'command' ? 'null' : null)
          ),
        },
      },
    },
    __lorvaneHost: { platform: 'linux' },
  });
  return messages;
});

import MarkdownHtmlBlock from '@/components/MarkdownHtmlBlock.vue';
import MarkdownTable from '@/components/MarkdownTable.vue';
import { closeImagePreview, imagePreview } from '@/composables/imagePreview';
import { hostMarkdownServices } from '@/app/hostMarkdownServices';
import { provideMarkdownServices } from '@/markdown/services';

// The root hands rendered documents the host's services before anything renders.
provideMarkdownServices(hostMarkdownServices);

const HTML = [
  '<h2 id="usage">Usage</h2>',
  '<p><a href="#usage">jump</a> <a href="  ">empty</a> <span class="plain">plain text</span></p>',
  '<p><a href="https://example.com/a?b=1"><strong class="inner">web</strong></a>',
  '<a href=" HTTP://EXAMPLE.COM/UPPER ">upper</a>',
  '<a href="mailto:reader@example.com">mail</a>',
  '<a href="other.md">other</a> <a href="file:///etc/passwd">file</a> <a href="lorvane://localhost/x">scheme</a></p>',
  '<p><img src="https://example.com/map.png" usemap="#m"><map name="m">',
  '<area href="other.md" coords="0,0,1,1" class="area-local"><area href="https://example.com/area" coords="1,1,2,2" class="area-web"></map></p>',
  '<p><a href="https://example.com/pic"><img src="https://example.com/pic.png" class="linked"></a></p>',
].join('');

beforeEach(() => {
  hostMessages.length = 0;
  closeImagePreview();
});

function click(target: Element): MouseEvent {
  const event = new MouseEvent('click', { bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  return event;
}

function openedUrls(): unknown[] {
  return hostMessages
    .map((message) => message as { op: string; args: { url: string } })
    .filter((message) => message.op === 'opener.open_url')
    .map((message) => message.args.url);
}

function linkTo(root: Element, href: string): Element {
  const link = [...root.querySelectorAll('a, area')].find((element) => element.getAttribute('href') === href);
  if (!link) throw new Error(`no link to ${href}`);
  return link;
}

test.each([
  ['an in-page anchor scrolls within its view', '#usage', true, []],
  ['an empty href does nothing', '  ', false, []],
  ['https opens with the opener service', 'https://example.com/a?b=1', true, ['https://example.com/a?b=1']],
  [
    'the scheme is matched in any case; the href is trimmed',
    ' HTTP://EXAMPLE.COM/UPPER ',
    true,
    ['HTTP://EXAMPLE.COM/UPPER'],
  ],
  ['mailto opens with the opener service', 'mailto:reader@example.com', true, ['mailto:reader@example.com']],
  ['another Markdown file is swallowed', 'other.md', true, []],
  ['a file URL is swallowed', 'file:///etc/passwd', true, []],
  ['any other scheme is swallowed', 'lorvane://localhost/x', true, []],
])('%s', (_, href, prevented, opened) => {
  const wrapper = mount(MarkdownHtmlBlock, { props: { html: HTML }, attachTo: document.body });
  const event = click(linkTo(wrapper.element, href));
  expect(event.defaultPrevented).toBe(prevented);
  expect(openedUrls()).toEqual(opened);
  wrapper.unmount();
});

test('clicks inside a link count, areas follow the link rule, other clicks pass', () => {
  const wrapper = mount(MarkdownHtmlBlock, { props: { html: HTML }, attachTo: document.body });
  expect(click(wrapper.get('.inner').element).defaultPrevented).toBe(true);
  expect(click(wrapper.get('.area-local').element).defaultPrevented).toBe(true);
  expect(click(wrapper.get('.area-web').element).defaultPrevented).toBe(true);
  expect(click(wrapper.get('.plain').element).defaultPrevented).toBe(false);
  expect(openedUrls()).toEqual(['https://example.com/a?b=1', 'https://example.com/area']);
  wrapper.unmount();
});

test('the zoom button of a linked image opens the preview, not the link', () => {
  const wrapper = mount(MarkdownHtmlBlock, { props: { html: HTML }, attachTo: document.body });
  const zoom = wrapper.get('.linked').element.parentElement!.querySelector('.md-img-zoom-btn')!;
  expect(click(zoom).defaultPrevented).toBe(true);
  expect(openedUrls()).toEqual([]);
  expect(imagePreview).toMatchObject({ open: true, url: 'https://example.com/pic.png' });
  wrapper.unmount();
});

test('table cells follow the same rule', () => {
  const wrapper = mount(MarkdownTable, {
    props: {
      rows: [{ header: false, cells: ['<a href="https://example.com/t">t</a>', '<a href="other.md">o</a>'] }],
    },
    attachTo: document.body,
  });
  expect(click(linkTo(wrapper.element, 'other.md')).defaultPrevented).toBe(true);
  expect(click(linkTo(wrapper.element, 'https://example.com/t')).defaultPrevented).toBe(true);
  expect(openedUrls()).toEqual(['https://example.com/t']);
  wrapper.unmount();
});

test('inside a reader view, a document link is followed in the reader and its target shown on hover', async () => {
  const { defineComponent, h, provide } = await import('vue');
  const { CONTENT_LINKS } = await import('@/markdown/contentClicks');
  const followed: [string, string][] = [];
  const hovered: (string | null)[] = [];
  const View = defineComponent({
    setup() {
      provide(CONTENT_LINKS, {
        documentPath: () => '/home/u/docs/a.md',
        follow: (path: string, fragment: string) => void followed.push([path, fragment]),
        hover: (path: string | null) => void hovered.push(path),
      });
      return () =>
        h(MarkdownHtmlBlock, {
          html: '<p><a href="sub/%E5%85%B6.md#%E6%A0%87">doc</a> <a href="file:///x.md">file</a> <a href="x.png">img</a></p>',
        });
    },
  });
  const wrapper = mount(View, { attachTo: document.body });
  const [doc, file, image] = wrapper.findAll('a').map((a) => a.element);
  for (const link of [doc!, file!, image!]) {
    link.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
    expect(click(link).defaultPrevented).toBe(true);
  }
  doc!.dispatchEvent(new MouseEvent('mouseout', { bubbles: true }));
  expect(followed).toEqual([['/home/u/docs/sub/其.md', '标']]);
  expect(hovered).toEqual(['/home/u/docs/sub/其.md', null, null, null]);
  expect(hostMessages).toEqual([]);
  wrapper.unmount();
});

test('an in-page link finds its target in its own view, not in a view behind with the same ids', () => {
  const behind = document.createElement('article');
  behind.className = 'markdown-reader';
  behind.innerHTML = '<li id="fn1">behind</li>';
  document.body.append(behind);
  const wrapper = mount(
    {
      render: () =>
        h('article', { class: 'markdown-reader' }, [
          h(MarkdownHtmlBlock, {
            html: '<p><a href="#fn1">1</a></p><ol><li id="fn1">note</li></ol><p><a href="#%E6%A0%87">t</a></p><h2 id="标">标</h2>',
          }),
        ]),
    },
    { attachTo: document.body },
  );
  const scrolled: string[] = [];
  for (const element of document.querySelectorAll('[id]')) {
    (element as HTMLElement).scrollIntoView = () => void scrolled.push(element.textContent ?? '');
  }
  for (const link of wrapper.findAll('a')) click(link.element);
  expect(scrolled).toEqual(['note', '标']);
  wrapper.unmount();
  behind.remove();
});
