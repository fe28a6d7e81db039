// Benchmark (not a test): two long documents open in tabs; how long a switch takes from the
// click on a tab until the other document is on the screen (two frames after the switch).
// Run: tests/bench/run.sh tab_switch.mjs FILE.md [switches] [OTHER.md]
import { copyFileSync } from 'node:fs';
import path from 'node:path';
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';

const file = process.argv[2];
const switches = Number(process.argv[3] ?? 6);
const home = makeHome('lorvane-tabs-');
// A second document of its own, or a copy of the first (same headings, same ids).
const second = path.join(home.docs, `second-${path.basename(process.argv[4] ?? file)}`);
copyFileSync(process.argv[4] ?? file, second);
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
  // The second document is whole once the blocks of the view in front have stopped coming in
  // for three seconds (the page marks only the first document's end).
  const frontBlocks = () => document.querySelectorAll('.reader-view--front .md-slice > *').length;
  for (let last = -1, steady = 0; steady < 6; ) {
    await new Promise((resolve) => setTimeout(resolve, 500));
    const now = await session.execute(frontBlocks);
    steady = now > 0 && now === last ? steady + 1 : 0;
    last = now;
  }
  await new Promise((resolve) => setTimeout(resolve, 20000));
  const times = [];
  const details = [];
  for (let i = 0; i < switches; i++) {
    // The page's own work (the view update) ends in the microtasks after the click; the
    // first frame then lays out and paints, the second shows it.
    const { value: phases } = await session.executeAsync(
      (index) =>
        new Promise((resolve) => {
          const tab = document.querySelectorAll('.doc-tab')[index % 2];
          const start = performance.now();
          let script = 0;
          tab.click();
          setTimeout(() => (script = performance.now() - start), 0);
          requestAnimationFrame(() => {
            const frame = performance.now() - start;
            requestAnimationFrame(() => resolve({ script, frame, shown: performance.now() - start }));
          });
        }),
      i,
    );
    times.push(Math.round(phases.shown));
    details.push(Object.fromEntries(Object.entries(phases).map(([k, v]) => [k, Math.round(v)])));
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  times.sort((a, b) => a - b);
  console.log(JSON.stringify({ switches: times, median: times[Math.floor(times.length / 2)], details }));
  await session.close();
} finally {
  await stop();
  home.remove();
}
