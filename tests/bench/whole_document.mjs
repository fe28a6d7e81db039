// Benchmark (not a test): how long the program takes from its start until the last paragraph
// of a long document is in the page, against the floor, MiniBrowser showing the same document
// converted to HTML, timed the same way: from the WebDriver session request that starts the
// program until a poll over WebDriver finds the document's last words at the end of the page.
// Runs alternate between the two, so load on a shared machine falls on both; read the ratio.
// Each run of the reader also reports the longest wait of a 10 ms page timer meanwhile, over the
// whole load and once the first screen is shown.
// Uses the side-by-side kit's documents (its setup writes big.md/.html of 5 MB and
// huge.md/.html of 20 MB, the HTML made by pandoc):
//   tests/bench/run.sh whole_document.mjs [DOCS_DIR=/tmp/lorvane-bench/docs] [runs=3] [big.md,huge.md]
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { binary, makeHome } from '../e2e/lib/environment.mjs';
import { Driver, Session } from '../e2e/lib/webdriver.mjs';

const docsDir = process.argv[2] ?? '/tmp/lorvane-bench/docs';
const runs = Number(process.argv[3] ?? 3);
const documents = (process.argv[4] ?? 'big.md,huge.md').split(',');
const floorBinary = process.env.FLOOR_BINARY ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const TIMEOUT_MS = Number(process.env.TIMEOUT_MS ?? 600000);

/**
 * The last characters of the document's last line of text, white space left out: the HTML of
 * the floor breaks lines where the Markdown has none.
 */
function lastWords(markdown) {
  const lines = markdown.trimEnd().split('\n');
  const text = lines[lines.length - 1]
    .replace(/^\s*(?:\d+[.)]|[-+*])\s+(?:\[[ xX]\]\s+)?/, '')
    .replace(/[*_`#>|]/g, '')
    .replace(/\s+/g, '');
  return text.slice(-16);
}

// Whether the last element at the end of `rootSelector`, or the paragraph, list item or table
// row around it, ends with `words` (white space left out), and the longest waits so far of a
// 10 ms page timer started at the first look: how long input would have waited at worst, over
// the whole load and from the first look that sees the first screen on, while the tail comes
// in (the floor's load is over before it can start). Walks down the last children only: the
// page may hold millions of characters.
function lookAtPage(rootSelector, words) {
  if (window.__benchTimer === undefined) {
    const timer = { last: performance.now(), longest: 0, longestInTail: 0, tailSince: Infinity };
    window.__benchTimer = timer;
    setInterval(() => {
      const now = performance.now();
      timer.longest = Math.max(timer.longest, now - timer.last);
      // A wait that began before the first screen was seen belongs to drawing that screen.
      if (timer.last >= timer.tailSince) timer.longestInTail = Math.max(timer.longestInTail, now - timer.last);
      timer.last = now;
    }, 10);
  }
  const ends = (element) => (element?.textContent ?? '').replace(/\s+/g, '').endsWith(words);
  const root = document.querySelector(rootSelector);
  if (root?.firstElementChild && window.__benchTimer.tailSince === Infinity) {
    window.__benchTimer.tailSince = performance.now();
  }
  let last = root;
  while (last?.lastElementChild) last = last.lastElementChild;
  // A last line that is a table row reads across its cells.
  const found =
    !!last && (ends(last) || ends(last.closest('li, p, td, pre, blockquote')) || ends(last.closest('tr')));
  const { longest, longestInTail } = window.__benchTimer;
  return { found, longestWait: longest, longestWaitInTail: longestInTail };
}

async function openSession(driver, program, args) {
  const response = await fetch(`${driver.base}/session`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: JSON.stringify({
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: program, args } } },
    }),
    signal: AbortSignal.timeout(60000),
  });
  const json = await response.json();
  if (!response.ok) throw new Error(`session: ${json.value?.message}`);
  return new Session(driver.base, json.value.sessionId);
}

async function timeWhole(driver, program, args, rootSelector, words, url = null) {
  const started = performance.now();
  const session = await openSession(driver, program, args);
  try {
    // MiniBrowser under automation starts blank and is sent to the document.
    if (url !== null) await session.cmd('POST', '/url', { url }, TIMEOUT_MS);
    while (performance.now() - started < TIMEOUT_MS) {
      try {
        const { found, ...waits } = await session.execute(lookAtPage, rootSelector, words);
        if (found) return { ms: performance.now() - started, ...waits };
      } catch {
        // the page is still loading
      }
      await sleep(100);
    }
    return { ms: null, longestWait: null, longestWaitInTail: null };
  } finally {
    await session.close().catch(() => {});
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (ms) => (ms === null ? 'timeout' : (ms / 1000).toFixed(2));

const home = makeHome('lorvane-whole-');
const driver = await Driver.start(home.env);
try {
  for (const name of documents) {
    const markdown = path.join(docsDir, name);
    const html = markdown.replace(/\.md$/, '.html');
    if (!existsSync(markdown) || !existsSync(html)) {
      console.log(`${name}: missing in ${docsDir} (run the side-by-side kit's setup)`);
      continue;
    }
    const words = lastWords(readFileSync(markdown, 'utf8'));
    const times = { lorvane: [], floor: [] };
    for (let run = 0; run < runs; run++) {
      const ours = await timeWhole(driver, binary, [markdown], '.reader-view--front .markdown-reader', words);
      times.lorvane.push(ours.ms);
      times.floor.push((await timeWhole(driver, floorBinary, ['--automation'], 'body', words, `file://${html}`)).ms);
      console.log(
        `${name} run ${run + 1}: lorvane ${seconds(times.lorvane.at(-1))} s ` +
          `(longest wait of a page timer meanwhile ${Math.round(ours.longestWait ?? NaN)} ms, ` +
          `once the first screen was shown ${Math.round(ours.longestWaitInTail ?? NaN)} ms), ` +
          `floor ${seconds(times.floor.at(-1))} s`,
      );
    }
    const done = (values) => values.filter((value) => value !== null);
    const [ours, floor] = [median(done(times.lorvane)), median(done(times.floor))];
    console.log(
      `${name}: start to last paragraph, median of ${runs}: lorvane ${seconds(ours)} s, ` +
        `floor ${seconds(floor)} s, ratio ${(ours / floor).toFixed(2)}x`,
    );
  }
} finally {
  await driver.stop();
  home.remove();
}
