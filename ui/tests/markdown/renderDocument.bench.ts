// Whole-document rendering cost on a long mixed document: `npx vitest bench`.
import { test } from 'vitest';
import features from '../fixtures/features.md?raw';
import { rewriteImageSources } from '@/markdown/imageSources';
import { extractOutline } from '@/markdown/wholeDocument';
import { renderBlocksToHtml } from '@/markdown/renderBlocksToHtml';
import { renderDocumentBlocks } from '@/markdown/renderDocument';

// 20 copies of the feature document: about 30 KB with 80 fences and 20 tables.
const long = Array.from({ length: 20 }, () => features).join('\n\n');
const OPTIONS = { iterations: 3, time: 0, warmupIterations: 1 };

test(`a ${Math.round(long.length / 1024)} KB document`, async ({ bench }) => {
  await bench.compare(
    bench('reader blocks', () => void renderDocumentBlocks(long, '/home/u/docs/long.md')),
    bench('outline', () => void extractOutline(long)),
    bench('export string', () => {
      const html = renderBlocksToHtml(renderDocumentBlocks(long));
      void rewriteImageSources(html, '/home/u/docs/long.md', 'export');
    }),
    OPTIONS,
  );
});
