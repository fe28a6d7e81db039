// Benchmark (not a test): a 1 MB document holding 2,000 inline formulas and 20 diagrams, against
// the same document with the formulas as plain text and the diagrams as plain code blocks,
// interleaved. Reports per document the page's own first-screen paint mark and, while the
// formulas are typeset and the diagrams drawn, the longest gap of a 10 ms page timer (how long
// input would wait at worst: over the whole load, where it fell, and once every block is in so
// only typesetting is left, and once the first diagram is in, so each diagram after it shows
// what drawing one costs) and when the last formula and diagram were done.
// Run: tests/bench/run.sh constructs_typeset.mjs [runs=3]
// FORMULAS=0 (or DIAGRAMS=0) leaves that construct out, to see what the other one costs alone.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';

const runs = Number(process.argv[2] ?? 3);
const FORMULAS = Number(process.env.FORMULAS ?? 2000);
const DIAGRAMS = Number(process.env.DIAGRAMS ?? 20);
const SIZE = 1024 * 1024;

function documents() {
  const prose =
    'Reading a long document should feel the same whether it holds formulas or not. ' +
    '长文档的阅读体验不应因为公式而变慢，排版在后台逐段完成。';
  const blocks = [];
  let formula = 0;
  let diagram = 0;
  let size = 0;
  for (let block = 0; size < SIZE; block++) {
    if (block % 40 === 20 && diagram < DIAGRAMS) {
      diagram++;
      blocks.push(['```mermaid', 'graph TD', `  A${diagram}[Start] --> B${diagram}{Check}`,
        `  B${diagram} -->|yes| C${diagram}[Done]`, `  B${diagram} -->|no| A${diagram}`, '```'].join('\n'));
    } else if (block % 4 === 0) {
      blocks.push(`## Section ${block}`);
    } else {
      const inline = formula < FORMULAS ? ` with $x_{${formula}}^2 + \\frac{a}{b}$ inline` : '';
      if (inline) formula++;
      blocks.push(`${prose}${inline} ${prose}`);
    }
    size += blocks.at(-1).length + 2;
  }
  const rich = blocks.join('\n\n') + '\n';
  const plain = rich
    .replace(/\$([^$\n]+)\$/g, (_, tex) => tex.replace(/[\\{}^_]/g, ' '))
    .replace(/```mermaid/g, '```text');
  return { rich, plain, formula, diagram };
}

const folder = mkdtempSync(join(tmpdir(), 'lorvane-typeset-'));
const made = documents();
if (made.formula < FORMULAS || made.diagram < DIAGRAMS) throw new Error('the document is too short');
const files = { rich: join(folder, 'rich.md'), plain: join(folder, 'plain.md') };
writeFileSync(files.rich, made.rich);
writeFileSync(files.plain, made.plain);

const home = makeHome('lorvane-typeset-');
const { launch, stop } = await startDriver(home);
const results = { rich: [], plain: [] };
try {
  for (let run = 0; run < runs; run++) {
    for (const kind of ['plain', 'rich']) {
      const session = await launch([files[kind]]);
      await session.execute(() => {
        const gaps = { last: performance.now(), worst: 0, afterMounted: 0, worstAt: 0, doneMs: null, long: [], firstDrawnAt: null, afterFirstDrawn: 0 };
        window.__typesetGaps = gaps;
        const tick = () => {
          const now = performance.now();
          const gap = now - gaps.last;
          if (gap > gaps.worst) [gaps.worst, gaps.worstAt] = [gap, gaps.last];
          if (gap > 100) gaps.long.push([Math.round(gaps.last), Math.round(gap)]);
          // Once every block is in, what is left is typesetting and drawing.
          if (performance.getEntriesByName('lorvane:document-mounted').length > 0)
            gaps.afterMounted = Math.max(gaps.afterMounted, gap);
          if (gaps.firstDrawnAt !== null) gaps.afterFirstDrawn = Math.max(gaps.afterFirstDrawn, gap);
          gaps.last = now;
          const root = document.querySelector('.reader-view--front .markdown-reader');
          const mounted = performance.getEntriesByName('lorvane:document-mounted').length > 0;
          const waiting = root?.querySelector('.md-math:not([data-typeset]), .md-diagram:not([data-drawn])');
          const drawing = [...(root?.querySelectorAll('.md-diagram') ?? [])].some(
            (element) => !element.querySelector('svg') && !element.classList.contains('md-diagram-failed'),
          );
          if (gaps.firstDrawnAt === null && root?.querySelector('.md-diagram svg')) gaps.firstDrawnAt = now;
          if (mounted && !waiting && !drawing) gaps.doneMs = now;
          else setTimeout(tick, 10);
        };
        setTimeout(tick, 10);
      });
      const result = await session.waitFor(() => {
        const gaps = window.__typesetGaps;
        if (gaps.doneMs === null) return null;
        const root = document.querySelector('.reader-view--front .markdown-reader');
        return {
          paintedMs: performance.getEntriesByName('lorvane:document-painted')[0]?.startTime,
          doneMs: gaps.doneMs,
          mountedMs: performance.getEntriesByName('lorvane:document-mounted')[0]?.startTime,
          worstGapMs: gaps.worst,
          worstGapAtMs: gaps.worstAt,
          gapAfterMountedMs: gaps.afterMounted,
          gapAfterFirstDiagramMs: gaps.afterFirstDrawn,
          formulas: root.querySelectorAll('.katex').length,
          diagrams: root.querySelectorAll('.md-diagram svg').length,
        };
      }, 600000);
      results[kind].push(result);
      if (process.env.GAPS) console.log(kind, await session.execute(() => JSON.stringify([window.__typesetGaps.firstDrawnAt, window.__typesetGaps.long])));
      console.log(kind, JSON.stringify(Object.fromEntries(Object.entries(result).map(([k, v]) => [k, Math.round(v)]))));
      await session.close();
    }
  }
} finally {
  await stop();
  home.remove();
  rmSync(folder, { recursive: true, force: true });
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
console.log(
  '| document | runs | first screen painted ms | all blocks in ms | all typeset ms | longest timer gap ms | longest gap once all blocks are in ms | longest gap once the first diagram is in ms |',
);
console.log('|---|---|---|---|---|---|---|---|');
for (const kind of ['plain', 'rich']) {
  const list = results[kind];
  const cell = (key) => `${Math.round(median(list.map((r) => r[key])))} (${list.map((r) => Math.round(r[key])).join(', ')})`;
  console.log(
    `| ${kind} | ${list.length} | ${cell('paintedMs')} | ${cell('mountedMs')} | ${cell('doneMs')} | ${cell('worstGapMs')} | ${cell('gapAfterMountedMs')} | ${cell('gapAfterFirstDiagramMs')} |`,
  );
}
const ratio = median(results.rich.map((r) => r.paintedMs)) / median(results.plain.map((r) => r.paintedMs));
console.log(`first-screen ratio rich/plain: ${ratio.toFixed(2)}`);
