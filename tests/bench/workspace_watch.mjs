// Benchmark (not a test): starting the watch of a large workspace root. For a root of 100,000
// Markdown files in 5,000 folders, the time until `sync_workspace_watch` answers, and the
// longest stall of the window thread meanwhile, seen from the page as the longest of its round
// trips to the window thread sent about every 10 ms. Run under an X display:
// tests/bench/run.sh workspace_watch.mjs   (RUNS=n; LORVANE_BINARY=… for another build)
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';
import { probeWhileCommand } from '../e2e/lib/shell_channel.mjs';

const runs = Number(process.env.RUNS ?? 5);
const GROUPS = 100;
const FOLDERS_PER_GROUP = 50;
const FILES_PER_FOLDER = 20;

const home = makeHome('lorvane-bench-');
const root = path.join(home.docs, 'large-root');
for (let g = 0; g < GROUPS; g++) {
  for (let f = 0; f < FOLDERS_PER_GROUP; f++) {
    const folder = path.join(root, `group-${g}`, `folder-${f}`);
    mkdirSync(folder, { recursive: true });
    for (let n = 0; n < FILES_PER_FOLDER; n++) writeFileSync(path.join(folder, `note-${n}.md`), '# note\n');
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) =>
  `median ${median(values).toFixed(0)} ms, min ${Math.min(...values).toFixed(0)} ms, max ${Math.max(...values).toFixed(0)} ms`;

const { launch, stop } = await startDriver(home);
const answered = [];
const stalls = [];
try {
  const session = await launch([]);
  try {
    for (let i = 0; i < runs; i++) {
      await probeWhileCommand(session, 'sync_workspace_watch', { roots: [] });
      const run = await probeWhileCommand(session, 'sync_workspace_watch', { roots: [root] });
      if (!run.answer.ok) throw new Error(`the sync failed: ${run.answer.error}`);
      answered.push(run.elapsedMs);
      stalls.push(run.longestProbeMs);
      if (process.env.VERBOSE) console.log(run);
    }
  } finally {
    await session.close();
  }
} finally {
  await stop();
  home.remove();
}
const folders = GROUPS * (FOLDERS_PER_GROUP + 1) + 1;
console.log(
  `watch of ${GROUPS * FOLDERS_PER_GROUP * FILES_PER_FOLDER} files in ${folders} folders, ${runs} runs:`,
);
console.log(`  sync_workspace_watch answered after: ${range(answered)}`);
console.log(`  longest window-thread round trip meanwhile: ${range(stalls)}`);
