// Loaded only when a WebDriver session drives the page: renders a document the one-shot way
// into a detached element, so the whole-program tests can check, in the real web view, that
// the sliced page ends exactly as the one-shot render would draw it.
import { createApp, h } from 'vue';
import MarkdownBlockList from '@/components/MarkdownBlockList.vue';
import { renderDocumentBlocks } from '@/markdown/renderDocument';

export function installOneShotPage(): void {
  Object.assign(window, {
    lorvaneOneShotPage(source: string, mdFilePath: string): string {
      const host = document.createElement('article');
      const blocks = renderDocumentBlocks(source, mdFilePath);
      const app = createApp({ render: () => h(MarkdownBlockList, { blocks }) });
      app.mount(host);
      const html = host.innerHTML;
      app.unmount();
      return html;
    },
  });
}
