// Benchmark (not a test): what a command's answer costs on a 50 MB `read_text_file`, from the
// page's call to a value it can use (the host's JSON text parsed, where it answers with text).
// Several binaries given on the command line run interleaved, a fresh program for each run:
// tests/bench/run.sh read_answer.mjs [binary...]   (RUNS=n; default: this build's binary)
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { binary, makeHome, startDriver } from '../e2e/lib/environment.mjs';

const runs = Number(process.env.RUNS ?? 5);
const READS_PER_RUN = 3;
const binaries = process.argv.length > 2 ? process.argv.slice(2) : [binary];

const home = makeHome('lorvane-bench-');
const line =
  '## 第 N 节 "Section"\n\n正文段落，含有\t制表符、\\反斜杠和 `code`。 Some English text follows here.\n\n';
const file = path.join(home.docs, 'large.md');
writeFileSync(file, line.repeat(Math.ceil((50 * 1024 * 1024) / Buffer.byteLength(line))));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const samples = new Map(binaries.map((b) => [b, { total: [], reply: [], parse: [] }]));
const { driver, stop } = await startDriver(home);
try {
  for (let i = 0; i < runs; i++) {
    for (const program of binaries) {
      const session = await driver.launch(program, []);
      try {
        for (let r = 0; r < READS_PER_RUN; r++) {
          const result = await session.executeAsync(async (filePath) => {
            const started = performance.now();
            const raw = await window.webkit.messageHandlers.lorvane.postMessage({
              kind: 'command',
              name: 'read_text_file',
              args: { path: filePath },
            });
            const replied = performance.now();
            const value = typeof raw === 'string' ? JSON.parse(raw) : raw;
            const parsed = performance.now();
            return {
              total: parsed - started,
              reply: replied - started,
              parse: parsed - replied,
              length: value.content.length,
            };
          }, file);
          if (!result.ok) throw new Error(result.error);
          for (const key of ['total', 'reply', 'parse']) samples.get(program)[key].push(result.value[key]);
        }
      } finally {
        await session.close();
      }
    }
  }
} finally {
  await stop();
  home.remove();
}
console.log(
  `read_text_file of a 50 MB document, ${runs} runs x ${READS_PER_RUN} reads, interleaved; medians:`,
);
for (const [program, s] of samples) {
  console.log(
    `  ${program}: call to usable value ${median(s.total).toFixed(0)} ms ` +
      `(answer arrives ${median(s.reply).toFixed(0)} ms, JSON.parse ${median(s.parse).toFixed(0)} ms)`,
  );
}
