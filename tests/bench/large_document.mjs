// Benchmark (not a test): a long document started on the command line. Reports, from the
// page's own marks, when its text arrived, when its first screen was painted and when its
// last block was in the page, and the longest gap of a 10 ms page timer while it filled in.
// Run: tests/bench/run.sh large_document.mjs FILE.md [runs]
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';

const file = process.argv[2];
const runs = Number(process.argv[3] ?? 1);
const home = makeHome('lorvane-large-');
const { launch, stop } = await startDriver(home);
try {
  for (let run = 0; run < runs; run++) {
    const session = await launch([file]);
    await session.execute(() => {
      const gaps = { last: performance.now(), worst: 0 };
      window.__timerGaps = gaps;
      const tick = () => {
        const now = performance.now();
        gaps.worst = Math.max(gaps.worst, now - gaps.last);
        gaps.last = now;
        if (performance.getEntriesByName('lorvane:document-mounted').length === 0) setTimeout(tick, 10);
      };
      setTimeout(tick, 10);
    });
    const result = await session.waitFor(() => {
      const mark = (name) => performance.getEntriesByName(name)[0]?.startTime;
      const mounted = mark('lorvane:document-mounted');
      if (mounted === undefined) return null;
      return {
        textMs: mark('lorvane:document-text'),
        paintedMs: mark('lorvane:document-painted'),
        mountedMs: mounted,
        worstTimerGapMs: window.__timerGaps.worst,
        elements: document.querySelectorAll('.reader-view--front .markdown-reader *').length,
      };
    }, 600000);
    const rounded = Object.entries(result).map(([key, value]) => [key, Math.round(value)]);
    console.log(JSON.stringify(Object.fromEntries(rounded)));
    await session.close();
  }
} finally {
  await stop();
  home.remove();
}
