// Benchmark (not a test) of the workspace panel in the real program, on a root of 100,000
// Markdown files in 5,000 folders (50 top folders of 100 sub-folders of 20 files):
//   1. root dropped → its first level painted;
//   2. root dropped → every pending folder of that level settled (no probe running);
//   3. a top folder opened → its level painted, and its 100 sub-folders settled;
// and, through all of it, the longest the page's script thread did not get a 10 ms timer.
// Run under an X display: tests/bench/run.sh workspace_tree.mjs   (RUNS=3 by default)
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';

const runs = Number(process.env.RUNS ?? 3);

function summary(label, samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `${label}: median ${median.toFixed(0)} ms, min ${sorted[0].toFixed(0)} ms, max ${sorted.at(-1).toFixed(0)} ms (${sorted.length} runs)`;
}

function buildTree(root) {
  for (let top = 0; top < 50; top++) {
    for (let sub = 0; sub < 100; sub++) {
      const folder = path.join(root, `top-${String(top).padStart(2, '0')}`, `sub-${String(sub).padStart(3, '0')}`);
      mkdirSync(folder, { recursive: true });
      for (let file = 0; file < 20; file++) writeFileSync(path.join(folder, `note-${file}.md`), `# ${top}/${sub}/${file}\n`);
    }
  }
}

// Runs in the page: drops the root as the window would, and times what the panel draws.
function timeDrop(root) {
  return new Promise((done) => {
  const started = performance.now();
  const times = {};
  let longestGap = 0;
  let last = performance.now();
  const ticker = setInterval(() => {
    const now = performance.now();
    longestGap = Math.max(longestGap, now - last);
    last = now;
  }, 10);
  const folderRows = () => document.querySelectorAll('.ws-row-btn--dir').length;
  const probing = () => [...document.querySelectorAll('.ws-hint')].some((h) => h.textContent === '筛选子文件夹…');
  const painted = (key) => requestAnimationFrame(() => requestAnimationFrame(() => (times[key] ??= performance.now() - started)));
  const finish = () => {
    clearInterval(ticker);
    done({ ...times, longestGap });
  };
  let phase = 'root';
  let openedAt = 0;
  const poll = setInterval(() => {
    if (phase === 'root') {
      if (folderRows() > 0) {
        times.firstRows ??= performance.now() - started;
        painted('firstLevel');
      }
      if (folderRows() === 50 && !probing() && times.firstLevel !== undefined) {
        times.rootSettled = performance.now() - started;
        phase = 'open';
        openedAt = performance.now();
        document.querySelector('.ws-row-btn--dir').click();
      }
    } else if (phase === 'open') {
      if (folderRows() > 50) times.openPainted ??= performance.now() - openedAt;
      if (folderRows() === 150 && !probing()) {
        times.openSettled = performance.now() - openedAt;
        clearInterval(poll);
        finish();
      }
    }
  }, 5);
  const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: [root] } });
  window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
  });
}

const tree = makeHome('lorvane-bench-tree-');
const root = path.join(tree.docs, 'big-workspace');
console.log('building 100,000 files in 5,000 folders …');
buildTree(root);
const samples = { firstRows: [], firstLevel: [], rootSettled: [], openPainted: [], openSettled: [], longestGap: [] };
try {
  for (let i = 0; i < runs; i++) {
    // Each run has a home of its own, so it starts with an empty workspace.
    const home = makeHome('lorvane-bench-');
    const { launch, stop } = await startDriver(home);
    try {
      const session = await launch([]);
      await session.cmd('POST', '/timeouts', { script: 600000 });
      await session.waitFor(() => document.querySelector('.titlebar') !== null);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const result = await session.executeAsync(timeDrop, root);
      if (!result.ok) throw new Error(result.error);
      for (const key of Object.keys(samples)) samples[key].push(result.value[key]);
      await session.close();
    } finally {
      await stop();
      home.remove();
    }
  }
  console.log(summary('root dropped → first level in the page', samples.firstRows));
  console.log(summary('root dropped → first level painted', samples.firstLevel));
  console.log(summary('root dropped → its pending folders settled', samples.rootSettled));
  console.log(summary('top folder opened → its level painted', samples.openPainted));
  console.log(summary('top folder opened → its 100 sub-folders settled', samples.openSettled));
  console.log(summary('longest gap of a 10 ms page timer', samples.longestGap));
} finally {
  tree.remove();
}
