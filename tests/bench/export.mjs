// Benchmark (not a test): PDF export of a 1 MB document in the real window beside Chromium
// printing the same HTML file directly, runs interleaved. Three figures per run: the whole
// export as the user waits for it (menu to success dialog, page composition included), the
// host command alone given the same HTML, and Chromium alone on that HTML as a file.
// Run: tests/bench/run.sh export.mjs [runs] [MiB of Markdown, default 1]
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import path from 'node:path';
import { acceptDialog, chooseFileInDialog } from '../e2e/lib/dialogs.mjs';
import { makeHome, startDriver } from '../e2e/lib/environment.mjs';
import { generateDocument } from './documents.mjs';

const runs = Number(process.argv[2] ?? 5);
const mebibytes = Number(process.argv[3] ?? 1);
const home = makeHome('lorvane-bench-export-');
const tmp = path.join(home.home, 'tmp');
mkdirSync(tmp);
home.env.TMPDIR = tmp;
const doc = home.write('bench.md', generateDocument(Math.round(mebibytes * (1 << 20))));
const pdf = path.join(home.docs, 'bench.pdf');
const captured = path.join(home.home, 'captured.html');

// Copies the engine's temporary page while the browser prints it (it is removed afterwards).
// The host may still be writing it when it first appears: a copy counts once the file's size
// has stayed the same between two looks.
function startCapture() {
  let done = false;
  let lastSize = -1;
  const timer = setInterval(() => {
    if (done) return;
    for (const dir of readdirSync(tmp).filter((n) => n.startsWith('lorvane-export-'))) {
      try {
        const html = readdirSync(path.join(tmp, dir)).find((n) => n.endsWith('.html'));
        if (!html) continue;
        const file = path.join(tmp, dir, html);
        const size = statSync(file).size;
        if (size === lastSize) {
          copyFileSync(file, captured);
          done = statSync(captured).size === size;
        }
        lastSize = size;
      } catch {
        // gone already
      }
    }
  }, 50);
  return () => {
    clearInterval(timer);
    return done;
  };
}

async function menuExport(session) {
  await session.execute(() => {
    window.__exportTimes = {};
    const times = window.__exportTimes;
    window.__exportWatch = setInterval(() => {
      if (times.start === undefined && document.querySelector('.status-export')) times.start = performance.now();
      if (times.end === undefined && document.querySelector('.pdf-ok-dialog')) times.end = performance.now();
    }, 5);
  });
  await session.click('.rail-head [aria-label="菜单"]');
  await session.execute(() =>
    [...document.querySelectorAll('.menu-item')].find((i) => i.textContent.includes('导出为 PDF')).click(),
  );
  await acceptDialog({ title: '导出为 PDF' });
  const times = await session.waitFor(
    () =>
      window.__exportTimes.end !== undefined || document.querySelector('.error')
        ? { ...window.__exportTimes, error: document.querySelector('.error')?.textContent ?? '' }
        : null,
    1200000,
  );
  if (times.error) throw new Error(times.error);
  await session.execute(() => {
    clearInterval(window.__exportWatch);
    document.querySelector('.pdf-ok-secondary').click();
  });
  rmSync(pdf);
  return times.end - times.start;
}

async function commandExport(session, html) {
  const answer = await session.executeAsync(async (text, outputPath) => {
    const start = performance.now();
    await window.webkit.messageHandlers.lorvane.postMessage({
      kind: 'command',
      name: 'export_markdown_pdf',
      args: { html: text, outputPath },
    });
    return performance.now() - start;
  }, html, pdf);
  if (!answer.ok) throw new Error(answer.error);
  rmSync(pdf);
  return answer.value;
}

function directChromium() {
  const scratch = mkdtempSync(path.join(tmp, 'direct-'));
  const file = path.join(scratch, 'page.html');
  copyFileSync(captured, file);
  const args = ['--headless=new', '--disable-gpu', '--no-pdf-header-footer', '--run-all-compositor-stages-before-draw'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  args.push(`--user-data-dir=${path.join(scratch, 'profile')}`, `--print-to-pdf=${pdf}`, `file://${file}`);
  const start = process.hrtime.bigint();
  const result = spawnSync('chromium', args, { stdio: 'ignore' });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (result.status !== 0) throw new Error(`chromium exited with ${result.status}`);
  rmSync(scratch, { recursive: true, force: true });
  rmSync(pdf);
  return ms;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { launch, stop } = await startDriver(home);
const rows = [];
try {
  // Opened after the start: a launch file this large keeps the page busy past the driver's
  // readiness check on a loaded machine.
  const session = await launch([]);
  // A large export on a busy machine outlasts the driver's usual 30 s for a page script.
  const send = session.cmd.bind(session);
  session.cmd = (method, route, body, timeoutMs) => send(method, route, body, timeoutMs ?? 1_800_000);
  await session.cmd('POST', '/timeouts', { script: 1_800_000 });
  await session.click('.rail-quick [aria-label="打开 Markdown…"]');
  await chooseFileInDialog(doc);
  await session.waitFor(() => performance.getEntriesByName('lorvane:document-painted').length > 0, 300000);
  // One export first, to capture the page the engine prints and warm the file cache.
  const stopCapture = startCapture();
  await menuExport(session);
  if (!stopCapture()) throw new Error('the temporary page was not captured');
  const html = readFileSync(captured, 'utf8');
  directChromium();

  for (let i = 0; i < runs; i++) {
    const direct = directChromium();
    const command = await commandExport(session, html);
    const whole = await menuExport(session);
    rows.push({ direct, command, whole });
    console.log(`run ${i + 1}: chromium ${direct.toFixed(0)} ms, command ${command.toFixed(0)} ms, whole export ${whole.toFixed(0)} ms`);
  }
  await session.close();
} finally {
  await stop();
}

const direct = median(rows.map((r) => r.direct));
const command = median(rows.map((r) => r.command));
const whole = median(rows.map((r) => r.whole));
console.log(`\ndocument: ${(Buffer.byteLength(readFileSync(doc)) / 1048576).toFixed(2)} MiB Markdown, ` +
  `${(Buffer.byteLength(readFileSync(captured)) / 1048576).toFixed(2)} MiB HTML, ` +
  `${execFileSync('nproc').toString().trim()} cores`);
console.log(`median of ${runs}: chromium alone ${direct.toFixed(0)} ms; export_markdown_pdf ${command.toFixed(0)} ms ` +
  `(x${(command / direct).toFixed(2)}); whole export from the menu ${whole.toFixed(0)} ms (x${(whole / direct).toFixed(2)})`);
home.remove();
