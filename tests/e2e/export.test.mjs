// PDF export in the real window through Debian's Chromium: what the PDF holds (text, table,
// highlighted code, a local image under a path with spaces and CJK), its A4 pages and the
// paragraph indent; that the reader's theme and zoom do not reach it; that nothing in a
// document runs while it prints; and the self-test switch.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, renameSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { acceptDialog, chooseFileInDialog } from './lib/dialogs.mjs';
import { requestRecorder } from './lib/loopback.mjs';
import { binary, makeHome, programFixture, repoRoot } from './lib/environment.mjs';

const program = programFixture(before, after);
const { home } = program;

const folder = path.join(home.docs, '资料 夹');
const doc = home.write(
  '资料 夹/报告 一.md',
  [
    '# Heading Title',
    '',
    'Alpha 这是第一段中文正文，用来检查首行缩进与文字提取。',
    '',
    '| 列一 | 列二 |',
    '|---|---|',
    '| 甲乙 | 丙丁 |',
    '',
    '```js',
    'const answer = 42; // 注释',
    '```',
    '',
    '![示例](<图 片/示例 图.png>)',
    '',
  ].join('\n'),
);
mkdirSync(path.join(folder, '图 片'), { recursive: true });
copyFileSync(path.join(repoRoot, 'ui/tests/fixtures/图 片/示例 图.png'), path.join(folder, '图 片/示例 图.png'));
const proposed = path.join(folder, '报告 一.pdf');

function tool(name, ...args) {
  return execFileSync(name, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
}

function pageCount(pdf) {
  return Number(/^Pages:\s+(\d+)/m.exec(tool('pdfinfo', pdf))[1]);
}

/** The left edge (in points) of the first word that is exactly `word`, from pdftotext's boxes. */
function wordLeft(pdf, word) {
  const match = new RegExp(`<word xMin="([\\d.]+)"[^>]*>${word}</word>`).exec(tool('pdftotext', '-bbox', pdf, '-'));
  assert.ok(match, `no word ${word}`);
  return Number(match[1]);
}

function writeStored(session, key, patch) {
  return session.execute(
    (k, p) => localStorage.setItem(k, JSON.stringify({ ...JSON.parse(localStorage.getItem(k) ?? '{}'), ...p })),
    key,
    patch,
  );
}

/**
 * Runs the menu's export, accepts the proposed path, and waits for the success dialog;
 * answers the percentages the status bar showed on the way and the dialog's path.
 */
async function exportFromMenu(session) {
  await session.execute(() => {
    window.__seenPercents = [];
    const seen = window.__seenPercents;
    window.__percentWatch = setInterval(() => {
      const value = document.querySelector('.status-export-track')?.getAttribute('aria-valuenow');
      if (value != null && seen[seen.length - 1] !== Number(value)) seen.push(Number(value));
    }, 10);
  });
  await session.click('.rail-head [aria-label="菜单"]');
  await session.waitFor(() => [...document.querySelectorAll('.menu-item')].find((i) => i.textContent.includes('导出为 PDF')));
  await session.execute(() =>
    [...document.querySelectorAll('.menu-item')].find((i) => i.textContent.includes('导出为 PDF')).click(),
  );
  await acceptDialog({ title: '导出为 PDF' });
  const label = await session.waitFor(() => document.querySelector('.status-export-text')?.textContent, 20000);
  assert.match(label, /^正在导出 PDF \d+%$/);
  await session.waitFor(() => document.querySelector('.pdf-ok-dialog'), 120000);
  const result = await session.execute(() => {
    clearInterval(window.__percentWatch);
    return {
      percents: window.__seenPercents,
      path: document.querySelector('.pdf-ok-desc').textContent,
      error: document.querySelector('.error')?.textContent ?? '',
      statusExport: document.querySelector('.status-export') !== null,
    };
  });
  await session.execute(() => document.querySelector('.pdf-ok-secondary').click());
  return result;
}

describe('export from the window', () => {
  let first;

  it('prints text, table, code and the local image on A4 with indented paragraphs', async () => {
    await program.withProgram([doc], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader p'));
      const result = await exportFromMenu(session);
      assert.equal(result.path, proposed);
      assert.equal(result.error, '');
      assert.equal(result.statusExport, false, 'the progress is gone once the export ended');
      assert.ok(result.percents.includes(88) || result.percents.includes(100), JSON.stringify(result.percents));
      assert.deepEqual([...result.percents].sort((a, b) => a - b), result.percents, 'the bar only moves forward');
    });
    const text = tool('pdftotext', proposed, '-');
    for (const piece of ['报告 一', 'Heading Title', '这是第一段中文正文', '列一', '丙丁', 'answer', '42', '注释']) {
      assert.ok(text.includes(piece), `${piece} in ${text}`);
    }
    assert.ok(text.includes(doc), 'the source line names the document');
    const images = tool('pdfimages', '-list', proposed).trim().split('\n').slice(2);
    assert.ok(images.length >= 1, 'the local image is in the PDF');
    assert.match(tool('pdfinfo', proposed), /Page size:\s+[\d.]+ x [\d.]+ pts \(A4\)/);
    // Flush paragraphs are off by default: the paragraph starts 2em (22pt at 11pt) in.
    const indent = wordLeft(proposed, 'Alpha') - wordLeft(proposed, 'Heading');
    assert.ok(indent > 18 && indent < 26, `indent ${indent}`);
    first = path.join(home.home, 'cloud-light.pdf');
    renameSync(proposed, first);
  });

  it('prints the same document from space-dark at 150%, and flush without the indent', async () => {
    assert.ok(first, 'the first export ran');
    await program.withProgram([], async (session) => {
      await writeStored(session, 'lorvane.themePrefs.v2', { colorTheme: 'space-dark', flushParagraph: false });
      await writeStored(session, 'lorvane.readerPrefs.v1', { zoomPercent: 150 });
    });
    await program.withProgram([doc], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader p'));
      assert.equal(await session.execute(() => document.documentElement.dataset.colorTheme), 'space-dark');
      assert.match(await session.execute(() => document.querySelector('.status-reading').textContent), /150%/);
      await exportFromMenu(session);
    });
    assert.equal(tool('pdftotext', proposed, '-'), tool('pdftotext', first, '-'));
    assert.equal(pageCount(proposed), pageCount(first));
    renameSync(proposed, path.join(home.home, 'space-dark.pdf'));

    await program.withProgram([], async (session) => {
      await writeStored(session, 'lorvane.themePrefs.v2', { flushParagraph: true });
    });
    await program.withProgram([doc], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader p'));
      await exportFromMenu(session);
    });
    const flush = wordLeft(proposed, 'Alpha') - wordLeft(proposed, 'Heading');
    assert.ok(Math.abs(flush) < 2, `flush ${flush}`);
  });
});

describe('nothing in a document runs while it prints', () => {
  const loopback = requestRecorder();
  const requests = loopback.requests;

  it('prints the hostile document and raw HTML with script and handlers without running them', async () => {
    const origin = loopback.origin();
    const hostileDoc = home.write(
      'hostile-export.md',
      `${readFileSync(path.join(repoRoot, 'ui/tests/fixtures/hostile.md'), 'utf8')}\n\n` +
        `<script>fetch('${origin}/md-script')</script>\n\n` +
        `<img src="missing.png" onerror="fetch('${origin}/md-onerror')">\n\n` +
        `Hostile tail words\n`,
    );
    const hostilePdf = path.join(home.docs, 'hostile-export.pdf');
    const rawPdf = path.join(home.docs, 'raw.pdf');
    const raw =
      '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><p>RAW-VISIBLE</p>' +
      `<script>document.body.insertAdjacentHTML('beforeend', '<p>RAW-SCRIPT-RAN</p>'); fetch('${origin}/raw-script')</script>` +
      `<img src="missing.png" onerror="document.body.insertAdjacentHTML('beforeend', '<p>RAW-HANDLER-RAN</p>'); fetch('${origin}/raw-onerror')">` +
      `<img src="${origin}/raw-image.png" alt=""></body></html>`;
    await program.withProgram([hostileDoc], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader'));
      const result = await exportFromMenu(session);
      assert.equal(result.path, hostilePdf);
      const answer = await session.executeAsync(
        (html, outputPath) =>
          window.webkit.messageHandlers.lorvane.postMessage({
            kind: 'command',
            name: 'export_markdown_pdf',
            args: { html, outputPath },
          }),
        raw,
        rawPdf,
      );
      // The host answers each command with the JSON text of its value.
      assert.deepEqual(answer, { ok: true, value: 'null' });
    });
    const hostileText = tool('pdftotext', hostilePdf, '-');
    assert.ok(hostileText.includes('Hostile tail words'), hostileText);
    const rawText = tool('pdftotext', rawPdf, '-');
    assert.ok(rawText.includes('RAW-VISIBLE'));
    assert.ok(!rawText.includes('SCRIPT-RAN') && !rawText.includes('HANDLER-RAN'), rawText);
    // The one image request shows the server was reachable; no script got to it.
    assert.deepEqual(requests, ['/raw-image.png']);
  });
});

describe('--selftest-pdf', () => {
  it('prints one OK line and exits with 0 when Chromium is there', () => {
    const temp = makeHome('lorvane-selftest-');
    const tmp = path.join(temp.home, 'tmp');
    mkdirSync(tmp);
    try {
      const result = spawnSync(binary, ['--selftest-pdf'], {
        env: { PATH: process.env.PATH, HOME: temp.home, TMPDIR: tmp },
        encoding: 'utf8',
        timeout: 120000,
      });
      const output = path.join(tmp, 'lorvane-selftest-export.pdf');
      assert.equal(result.status, 0, result.stderr);
      assert.equal(result.stdout, `OK: ${output}\n`);
      assert.equal(readFileSync(output).subarray(0, 5).toString(), '%PDF-');
      assert.match(tool('pdftotext', output, '-'), /Lorvane PDF 自测\s+导出引擎自检页面。/);
      // Only the PDF is left: the temporary page and the browser's profile are gone.
      assert.deepEqual(readdirSync(tmp), ['lorvane-selftest-export.pdf']);
    } finally {
      temp.remove();
    }
  });

  it('says it needs a browser and exits non-zero when none is found', (t) => {
    // A private mount namespace hides Chromium's install folder; an empty PATH hides the rest.
    const script =
      'for d in /usr/lib/chromium /opt/google /opt/microsoft; do [ -d "$d" ] && mount -t tmpfs none "$d"; done; ' +
      'exec env -i PATH= "$0" --selftest-pdf';
    const result = spawnSync('unshare', ['-m', 'sh', '-c', script, binary], { encoding: 'utf8', timeout: 60000 });
    if (result.status !== 0 && /unshare|mount/.test(result.stderr) && !/selftest/.test(result.stderr)) {
      t.skip(`no private mount namespace here: ${result.stderr.trim()}`);
      return;
    }
    assert.notEqual(result.status, 0);
    assert.equal(result.stdout, '');
    assert.equal(result.stderr, 'lorvane: --selftest-pdf: need Edge or Chrome for selftest\n');
    assert.equal(existsSync('/usr/lib/chromium/chromium'), true, 'the hiding stayed private');
  });
});
