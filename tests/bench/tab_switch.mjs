// Benchmark (not a test): two long documents open in tabs; how long a switch takes from the
// click on a tab until the other document is on the screen (two frames after the switch).
// Run: tests/bench/run.sh tab_switch.mjs FILE.md [switches]
import { copyFileSync } from 'node:fs';
import path from 'node:path';
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';

const file = process.argv[2];
const switches = Number(process.argv[3] ?? 6);
const home = makeHome('lorvane-tabs-');
const second = path.join(home.docs, `second-${path.basename(file)}`);
copyFileSync(file, second);
const { launch, stop } = await startDriver(home);
const wholeAndIdle = () =>
  document.querySelectorAll('.reader-loading').length === 0 &&
  performance.getEntriesByName('lorvane:document-mounted').length > 0;
try {
  const session = await launch([file]);
  await session.waitFor(wholeAndIdle, 600000);
  await session.execute((other) => {
    const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: [other] } });
    window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
  }, second);
  await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 2, 60000);
  // The second document is whole once its view has no loading line and its last block is in.
  await session.waitFor(() => {
    const article = document.querySelector('.reader-view--front .markdown-reader');
    return article && article.childElementCount > 1000 && !document.querySelector('.reader-loading');
  }, 600000);
  await new Promise((resolve) => setTimeout(resolve, 20000));
  const times = [];
  for (let i = 0; i < switches; i++) {
    const { value: ms } = await session.executeAsync(
      (index) =>
        new Promise((resolve) => {
          const tab = document.querySelectorAll('.doc-tab')[index % 2];
          const start = performance.now();
          tab.click();
          requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - start)));
        }),
      i,
    );
    times.push(Math.round(ms));
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  times.sort((a, b) => a - b);
  console.log(JSON.stringify({ switches: times, median: times[Math.floor(times.length / 2)] }));
  await session.close();
} finally {
  await stop();
  home.remove();
}
