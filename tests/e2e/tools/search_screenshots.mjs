// Takes the screenshots of the workspace search panel (not a test), in a light and a dark theme,
// with results streamed in for a query found in several files. Run under an X display:
//   tests/lib/with-display.sh node tests/e2e/tools/search_screenshots.mjs [output folder]
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeHome, repoRoot, startDriver } from '../lib/environment.mjs';

const outDir = path.resolve(process.argv[2] ?? path.join(repoRoot, 'docs/screenshots'));
mkdirSync(outDir, { recursive: true });

const home = makeHome('lorvane-search-shots-');
home.write('handbook/架构概览.md', '# 架构概览\n\n本节介绍渲染器的整体架构。\n\n渲染器在后台线程中解析文档。\n\n## 缓存\n\n渲染器的缓存按文档划分。\n');
home.write('handbook/guide/performance.md', '# Performance\n\nThe renderer parses a document off the main thread.\n\nRenderer caches are kept per document.\n');
home.write('handbook/release-notes.md', '# 发布说明\n\n- 新的渲染器更快。\n- Renderer memory use is lower.\n');
home.write('handbook/faq.md', '# 常见问题\n\n没有相关内容。\n');
const driver = await startDriver(home);
const session = await driver.launch([]);
try {
  await session.waitFor(() => document.querySelector('.left-rail'));
  await session.execute((folder) => {
    const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: [folder] } });
    window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
  }, path.join(home.docs, 'handbook'));
  await session.waitFor(() => document.querySelectorAll('.ws-row-btn--file').length >= 3);
  await session.click('.rail-btn[title="在工作区中搜索"]');
  await session.waitFor(() => document.querySelector('.ws-search-input'));
  await session.execute(() => {
    const input = document.querySelector('.ws-search-input');
    input.value = '渲染器';
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await session.waitFor(() => document.querySelector('.ws-search-summary')?.textContent === '4 个结果，2 个文件');
  // Open the second hit, so the document shows with its match selected beside the panel.
  await session.execute(() => document.querySelectorAll('.ws-search-hit')[1].click());
  await session.waitFor(() => window.getSelection()?.toString() === '渲染器');
  for (const [theme, file] of [
    ['cloud-light', 'workspace-search-light.png'],
    ['space-dark', 'workspace-search-dark.png'],
  ]) {
    await session.execute((id) => {
      // The same record the theme menu writes, applied as it applies it.
      document.documentElement.dataset.colorTheme = id;
    }, theme);
    await sleep(700);
    writeFileSync(path.join(outDir, file), Buffer.from(await session.cmd('GET', '/screenshot'), 'base64'));
    console.log(`wrote ${file}`);
  }
} finally {
  await session.close();
  await driver.stop();
  home.remove();
}
