// Benchmark (not a test): time from process start to the launch document painted, for a
// 100 KB document, over several runs. Run under an X display: tests/bench/run.sh startup.mjs
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';

const runs = Number(process.env.RUNS ?? 5);

function documentOf(bytes) {
  const parts = [];
  let size = 0;
  for (let i = 1; size < bytes; i++) {
    const section =
      `## 第 ${i} 节 Section ${i}\n\n` +
      '这是一段用于测试启动时间的中文段落，包含**粗体**、*斜体*和`行内代码`。'.repeat(4) +
      '\n\nSome English prose with a [link](https://example.org) and more words to read.\n\n' +
      '| 列一 | 列二 | 列三 |\n|---|---|---|\n| a | b | c |\n| d | e | f |\n\n' +
      '```js\nfunction f(x) {\n  return x * 2;\n}\n```\n\n';
    parts.push(section);
    size += Buffer.byteLength(section);
  }
  return '# 启动基准文档\n\n' + parts.join('');
}

// Process start in epoch milliseconds, from the kernel's record of the process.
function processStartEpochMs(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const startTicks = Number(fields[19]);
  const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
  const bootTime = Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))[1]);
  return (bootTime + startTicks / ticksPerSecond) * 1000;
}

const home = makeHome('lorvane-bench-');
const file = home.write('bench-100k.md', documentOf(100 * 1024));
const { driver, launch, stop } = await startDriver(home);
const samples = [];
try {
  for (let i = 0; i < runs; i++) {
    const session = await launch([file]);
    const paintedAt = await session.waitFor(() => {
      const entry = performance.getEntriesByName('lorvane:document-painted')[0];
      return entry ? performance.timeOrigin + entry.startTime : null;
    }, 30000);
    const pid = Number(execFileSync('pgrep', ['-n', '-f', `${file}`]).toString().trim().split('\n').pop());
    const origin = await session.execute(() => performance.timeOrigin);
    if (process.env.VERBOSE) {
      console.log({ toNavigation: origin - processStartEpochMs(pid), navToPaint: paintedAt - origin });
      console.log(await session.execute(() => JSON.stringify({
        nav: performance.getEntriesByType('navigation').map((e) => ({ resp: e.responseEnd, dcl: e.domContentLoadedEventEnd, load: e.loadEventEnd })),
        res: performance.getEntriesByType('resource').map((e) => [e.name.slice(-20), Math.round(e.startTime), Math.round(e.responseEnd)]),
        marks: performance.getEntriesByType('mark').map((e) => [e.name, Math.round(e.startTime)]),
      })));
    }
    samples.push(paintedAt - processStartEpochMs(pid));
    await session.close();
  }
} finally {
  await stop();
  home.remove();
}
samples.sort((a, b) => a - b);
const median = samples[Math.floor(samples.length / 2)];
console.log(`start to launch document painted (100 KB, ${runs} runs): median ${median.toFixed(0)} ms, ` +
  `min ${samples[0].toFixed(0)} ms, max ${samples[samples.length - 1].toFixed(0)} ms ` +
  `(process start resolution 10 ms; driven by WebKitWebDriver)`);
void driver;
