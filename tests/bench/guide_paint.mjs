// Benchmark (not a test): what the page does before a real guide's first paint. Opens each
// file given (default: the long changelogs and release notes found on this machine) a few
// times and prints, per run, the page's own timeline: the entry document fetched, the page's
// modules run and its root mounted, the document's text in the page, the first screen painted, the last
// block mounted, and how many blocks the first paint showed. Times are milliseconds from the
// page's navigation; the page scheme reports no resource timings.
// Run under an X display: tests/bench/run.sh guide_paint.mjs [file.md ...]
import { existsSync } from 'node:fs';
import path from 'node:path';
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';

const runs = Number(process.env.RUNS ?? 3);
const candidates = process.argv.length > 2
  ? process.argv.slice(2)
  : [
      '/usr/share/doc/nodejs/changelogs/CHANGELOG_V20.md',
      `${process.env.HOME}/.rustup/toolchains/stable-x86_64-unknown-linux-gnu/share/doc/rust/html/releases.md`,
    ];
const files = candidates.filter((file) => existsSync(file));
if (files.length === 0) {
  console.log('no guide to open: pass Markdown files as arguments');
  process.exit(0);
}

function timeline() {
  const at = (name) => {
    const [entry] = performance.getEntriesByName(name);
    return entry ? Math.round(entry.startTime) : null;
  };
  const [navigation] = performance.getEntriesByType('navigation');
  return {
    entryDocument: Math.round(navigation?.responseEnd ?? 0),
    modules: at('lorvane:page-modules'),
    rootMounted: at('lorvane:page-mounted'),
    domReady: Math.round(navigation?.domContentLoadedEventEnd ?? 0),
    text: at('lorvane:document-text'),
    painted: at('lorvane:document-painted'),
    mounted: at('lorvane:document-mounted'),
  };
}

// The page's chunks that load after the first paint, or only when their feature is used; the
// ones a plain start has not loaded yet are imported one by one and timed.
const LATER_CHUNKS = ['WorkspaceTreePanel', 'WorkspaceSearchPanel', 'WorkspaceHeadActions', 'exportToPdf'];

async function importChunks(names) {
  const times = {};
  for (const name of names) {
    const started = performance.now();
    try {
      await import(`/assets/${name}.js`);
      times[name] = Math.round((performance.now() - started) * 10) / 10;
    } catch (reason) {
      times[name] = String(reason);
    }
  }
  return times;
}

const home = makeHome('lorvane-bench-');
const { launch, stop } = await startDriver(home);
try {
  for (const file of files) {
    for (let i = 0; i < runs; i++) {
      const session = await launch([file]);
      const blocksAtPaint = await session.waitFor(() => {
        const [painted] = performance.getEntriesByName('lorvane:document-painted');
        return painted ? document.querySelectorAll('.reader-view--front .markdown-reader > *').length : null;
      }, 120000);
      await session.waitFor(() => (performance.getEntriesByName('lorvane:document-mounted').length > 0 ? true : null), 300000);
      const line = await session.execute(timeline);
      console.log(`${path.basename(file)} run ${i + 1}: ${JSON.stringify({ ...line, blocksAtPaint })}`);
      if (i === 0) console.log(`  chunks loaded later, ms to fetch, compile and run each: ${JSON.stringify(await session.executeAsync(importChunks, LATER_CHUNKS))}`);
      await session.close();
    }
  }
} finally {
  await stop();
  home.remove();
}
