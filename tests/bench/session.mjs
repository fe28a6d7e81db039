// Benchmark (not a test) of the reader's root, in the real program:
//   1. start → a restored session of 10 tabs of 100 KB each painted (process start to the
//      first document painted, with all ten tabs present);
//   2. switching between two open tabs of 1 MB each (click to the other document painted).
// Run under an X display: tests/bench/run.sh session.mjs   (RUNS=5 by default)
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { generateDocument } from './documents.mjs';
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';

const runs = Number(process.env.RUNS ?? 5);

function processStartEpochMs(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
  const bootTime = Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))[1]);
  return (bootTime + Number(fields[19]) / ticksPerSecond) * 1000;
}

function newestProgramPid() {
  return Number(execFileSync('pgrep', ['-n', '-x', 'lorvane']).toString().trim());
}

function summary(label, samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `${label}: median ${median.toFixed(0)} ms, min ${sorted[0].toFixed(0)} ms, max ${sorted.at(-1).toFixed(0)} ms (${sorted.length} runs)`;
}

// Opens the documents in a first run as a drop would, then closes the window as the user
// does, so that the program itself writes the session the next run restores.
async function storeSession(launch, tabPaths) {
  const session = await launch([]);
  // The page takes drops once its start is done; until then a drop goes unheard.
  const opened = async () => (await session.execute(() => document.querySelectorAll('.doc-tab').length)) === tabPaths.length;
  for (let attempt = 0; attempt < 60 && !(await opened()); attempt++) {
    await session.execute((paths) => {
      const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths } });
      window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
    }, tabPaths);
    await new Promise((resolve) => setTimeout(resolve, 2000));
  }
  await session.execute(() => document.querySelector('.doc-tab').click());
  const pid = newestProgramPid();
  await session.execute(() => document.querySelector('.caption-btn[title="关闭"]').click());
  for (let i = 0; i < 100 && existsSync(`/proc/${pid}`); i++) await new Promise((r) => setTimeout(r, 100));
  await session.close();
}

async function restoreBenchmark() {
  const home = makeHome('lorvane-bench-');
  const { launch, stop } = await startDriver(home);
  try {
    const small = Array.from({ length: 10 }, (_, i) => home.write(`tab-${i}.md`, generateDocument(100 * 1024, `标签 ${i}`)));
    const samples = [];
    for (let i = 0; i < runs; i++) {
      await storeSession(launch, small);
      const session = await launch([]);
      const paintedAt = await session.waitFor(() => {
        const entry = performance.getEntriesByName('lorvane:document-painted')[0];
        return entry && document.querySelectorAll('.doc-tab').length === 10 ? performance.timeOrigin + entry.startTime : null;
      }, 120000);
      samples.push(paintedAt - processStartEpochMs(newestProgramPid()));
      await session.close();
    }
    console.log(summary('start to a restored session of 10 × 100 KB tabs painted', samples));
  } finally {
    await stop();
    home.remove();
  }
}

async function switchBenchmark() {
  const home = makeHome('lorvane-bench-');
  const { launch, stop } = await startDriver(home);
  try {
    const big = [
      home.write('big-a.md', generateDocument(1024 * 1024, '大文档甲')),
      home.write('big-b.md', generateDocument(1024 * 1024, '大文档乙')),
    ];
    await storeSession(launch, big);
    const session = await launch([]);
    await session.waitFor(
      () => document.querySelectorAll('.doc-tab').length === 2 && document.querySelector('.reader-view--front .markdown-reader h1'),
      240000,
    );
    const samples = [];
    for (let i = 0; i < runs * 2; i++) {
      const ms = await session.executeAsync(async () => {
        const tabs = [...document.querySelectorAll('.doc-tab')];
        const other = tabs.find((tab) => !tab.classList.contains('active'));
        const wanted = other.title.includes('big-a') ? '大文档甲' : '大文档乙';
        const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
        const start = performance.now();
        other.click();
        while (document.querySelector('.reader-view--front .markdown-reader h1')?.textContent !== wanted) await frame();
        await frame();
        await frame();
        return performance.now() - start;
      });
      if (!ms.ok) throw new Error(ms.error);
      samples.push(ms.value);
    }
    await session.close();
    console.log(summary('switch between two open 1 MB tabs, click to painted', samples));
  } finally {
    await stop();
    home.remove();
  }
}

if (process.env.ONLY !== 'switch') await restoreBenchmark();
if (process.env.ONLY !== 'restore') await switchBenchmark();
