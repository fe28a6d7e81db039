// The safety of export and of the channel in the real program: no path the page sends can
// overwrite a document, a hostile document fetches nothing but images while it prints, the
// browser dies with the program and its scratch folder goes at the next start, and no message
// can hold the window.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, symlinkSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { pathToFileURL } from 'node:url';
import { requestRecorder } from './lib/loopback.mjs';
import { makeHome, startDriver } from './lib/environment.mjs';

const home = makeHome();
// A temporary folder of its own, so that what the export leaves there can be seen.
const tmp = path.join(home.home, 'tmp');
mkdirSync(tmp);
home.env.TMPDIR = tmp;
let driver;
before(async () => {
  driver = await startDriver(home);
});
after(async () => {
  await driver?.stop();
  home.remove();
});

async function withProgram(args, body) {
  const session = await driver.launch(args);
  try {
    await body(session);
  } finally {
    await session.close().catch(() => {});
  }
}

/** Posts a raw message to the host and reports how it settled. */
function post(session, message) {
  return session.executeAsync((m) => window.webkit.messageHandlers.lorvane.postMessage(m), message);
}

function exportPdf(session, html, outputPath) {
  return post(session, { kind: 'command', name: 'export_markdown_pdf', args: { html, outputPath } });
}

const original = '# 原文\n\n不可被覆盖的文档。\n';
const doc = home.write('open.md', original);
const pdfNamedText = home.write('read-as-text.pdf', 'plain text under a PDF name\n');
symlinkSync(doc, path.join(home.docs, 'open-link.pdf'));

describe('paths the page sends', () => {
  it('refuses a NUL, a link and an open document and leaves the document byte-identical', async () => {
    await withProgram([doc], async (session) => {
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader'));
      const html = '<!DOCTYPE html><p>PDF</p>';
      const nul = await exportPdf(session, html, `${doc}\u0000.pdf`);
      assert.deepEqual(nul, { ok: false, error: '命令 export_markdown_pdf 的参数 outputPath 含有 NUL 字符，不是有效路径' });
      const link = await exportPdf(session, html, path.join(home.docs, 'open-link.pdf'));
      assert.deepEqual(link, { ok: false, error: '无法写入 PDF 文件: 该位置是一个符号链接，导出不会经由链接写入' });
      // A file read as text is an open document whatever its name.
      const read = await post(session, { kind: 'command', name: 'read_text_file', args: { path: pdfNamedText } });
      assert.equal(read.ok, true);
      const open = await exportPdf(session, html, pdfNamedText);
      assert.deepEqual(open, { ok: false, error: '无法写入 PDF 文件: 该文件是已打开的文档' });
      // The shell's calls that take a path refuse it too, before any dialog shows.
      const save = await post(session, { kind: 'shell', op: 'dialog.save', args: { defaultPath: `${doc}\u0000.pdf` } });
      assert.deepEqual(save, { ok: false, error: '调用 dialog.save 的参数 defaultPath 含有 NUL 字符，不是有效路径' });
    });
    assert.equal(readFileSync(doc, 'utf8'), original);
    assert.equal(readFileSync(pdfNamedText, 'utf8'), 'plain text under a PDF name\n');
  });
});

describe('a hostile document while it prints', () => {
  const loopback = requestRecorder();
  const requests = loopback.requests;

  it('fetches nothing but images and reads no local file into the PDF', async () => {
    const o = loopback.origin();
    const secretCss = home.write('secret.css', "body::after{content:'LOCAL-CSS-TEXT'}");
    const secretText = home.write('secret.txt', 'LOCAL-FILE-TEXT');
    const css = pathToFileURL(secretCss).href;
    const text = pathToFileURL(secretText).href;
    const html = [
      '<!DOCTYPE html><html><head><meta charset="utf-8">',
      `<meta http-equiv="refresh" content="0;url=${o}/refresh">`,
      `<link rel="stylesheet" href="${o}/stylesheet.css"><link rel="stylesheet" href="${css}">`,
      `<link rel="preload" as="style" href="${o}/preload.css"><link rel="prefetch" href="${o}/prefetch">`,
      `<link rel="icon" href="${o}/icon.png">`,
      `<style>@import url("${o}/import.css"); @import url("${css}");`,
      `@font-face{font-family:F;src:url("${o}/font.woff")} p{font-family:F}`,
      `.bg{background:url("${o}/img/background.png");height:10px}</style>`,
      '</head><body><p>正文 VISIBLE-TEXT</p><div class="bg"></div>',
      `<img src="${o}/img/plain.png" alt="">`,
      `<video poster="${o}/img/poster.png" src="${o}/video.mp4"></video><audio src="${o}/audio.mp3" autoplay></audio>`,
      `<picture><source srcset="${o}/img/picture.png"><img alt=""></picture>`,
      `<input type="image" src="${o}/img/input.png" alt="">`,
      `<object data="${text}"></object><iframe src="${text}"></iframe><embed src="${o}/embed">`,
      '</body></html>',
    ].join('\n');
    const output = path.join(home.docs, 'hostile.pdf');
    await withProgram([], async (session) => {
      assert.deepEqual(await exportPdf(session, html, output), { ok: true, value: 'null' });
    });
    const printed = execFileSync('pdftotext', [output, '-'], { encoding: 'utf8' });
    assert.ok(printed.includes('VISIBLE-TEXT'), printed);
    assert.ok(!printed.includes('LOCAL-CSS-TEXT') && !printed.includes('LOCAL-FILE-TEXT'), printed);
    // Images only (an <img>, a background, a poster, a picture source, an image button);
    // the plain image shows that the listener would have heard anything else.
    assert.ok(requests.includes('/img/plain.png'), JSON.stringify(requests));
    assert.deepEqual(requests.filter((r) => !r.startsWith('/img/')), []);
  });
});

/** The ids of processes whose environment names one of the export's scratch folders. */
function exportProcesses() {
  const found = [];
  for (const pid of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const environ = readFileSync(`/proc/${pid}/environ`, 'latin1');
      if (environ.includes(`TMPDIR=${tmp}/lorvane-export-`)) found.push(Number(pid));
    } catch {
      // gone meanwhile, or not ours
    }
  }
  return found;
}

function parentOf(pid) {
  return Number(/^PPid:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
}

async function poll(check, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > until) assert.fail(what);
    await new Promise((r) => setTimeout(r, 20));
  }
}

describe('the browser and the program', () => {
  it('ends with the program killed mid-export, and its folder goes at the next start', async () => {
    const html = `<!DOCTYPE html><meta charset="utf-8">${'<p>长文档 long paragraph of text.</p>'.repeat(150000)}`;
    await withProgram([], async (session) => {
      await session.execute(
        (h, out) => {
          window.webkit.messageHandlers.lorvane
            .postMessage({ kind: 'command', name: 'export_markdown_pdf', args: { html: h, outputPath: out } })
            .catch(() => {});
        },
        html,
        path.join(home.docs, 'long.pdf'),
      );
      const browsers = await poll(() => exportProcesses().length > 0 && exportProcesses(), 60000, 'no browser started');
      const host = parentOf(Math.min(...browsers));
      process.kill(host, 'SIGKILL');
      const killedAt = Date.now();
      await poll(() => exportProcesses().length === 0, 2000, `browser processes outlived the host: ${exportProcesses()}`);
      console.log(`# browser processes gone ${Date.now() - killedAt} ms after SIGKILL of the host`);
    });
    assert.equal(readdirSync(tmp).filter((n) => n.startsWith('lorvane-export-')).length, 1, 'the killed run left its folder');
    await withProgram([], async (session) => {
      await session.waitFor(() => document.readyState === 'complete');
    });
    assert.deepEqual(readdirSync(tmp).filter((n) => n.startsWith('lorvane-export-')), []);
  });
});

describe('messages that would hold the window', () => {
  it('refuses 100,000 keys at once while the window keeps answering', async () => {
    await withProgram([], async (session) => {
      const { value: result } = await session.executeAsync(() => {
        const checks = {};
        for (let i = 0; i < 100000; i++) checks[`unknown-${i}`] = true;
        const handler = window.webkit.messageHandlers.lorvane;
        const settle = (promise) =>
          promise.then(
            (value) => ({ ok: true, value, at: performance.now() }),
            (error) => ({ ok: false, error: String(error?.message ?? error), at: performance.now() }),
          );
        const start = performance.now();
        const many = settle(handler.postMessage({ kind: 'shell', op: 'menu.set_checked', args: { checks } }));
        const roundTrip = settle(handler.postMessage({ kind: 'command', name: 'path_metadata', args: { path: '/' } }));
        return Promise.all([many, roundTrip]).then(([m, r]) => ({ start, many: m, roundTrip: r }));
      });
      assert.deepEqual(
        { ok: result.many.ok, error: result.many.error },
        { ok: false, error: '消息的参数中某个对象的键过多（至多 4096 个）' },
      );
      assert.deepEqual({ ok: result.roundTrip.ok, value: result.roundTrip.value }, {
        ok: true,
        value: '{"is_file":false,"is_dir":true}',
      });
      console.log(
        `# 100,000 keys refused after ${(result.many.at - result.start).toFixed(1)} ms; ` +
          `the round trip sent after it answered after ${(result.roundTrip.at - result.start).toFixed(1)} ms`,
      );
    });
  });

  it('answers a colour it cannot read as a wrong colour', async () => {
    await withProgram([], async (session) => {
      const answer = await post(session, {
        kind: 'shell',
        op: 'menu.place',
        args: { x: 0, y: 0, height: 30, foreground: 'rgb(.,0,0)', background: '#ffffff' },
      });
      assert.equal(answer.ok, false);
      assert.match(answer.error, /^调用 menu\.place 的菜单描述有误: foreground 应为颜色/);
    });
  });
});
