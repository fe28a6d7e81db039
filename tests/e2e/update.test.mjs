// The signed self-update, whole: the real program checks a manifest on a loopback HTTP
// server, downloads with progress, refuses every package that does not verify against the
// test key, and installs a good one and comes back at the new version. The program runs
// from a copy in the test's home, which the install replaces; the new version is that same
// build with its version stamp rewritten, packed as a .deb and signed here with minisign's
// prehashed Ed25519 form.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash, generateKeyPairSync, randomBytes, sign } from 'node:crypto';
import {
  chmodSync,
  copyFileSync,
  mkdirSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { binary, makeHome, repoRoot, startDriver } from './lib/environment.mjs';
import { shellCall } from './lib/shell_channel.mjs';
import { findWindow, waitUntil } from './lib/x11.mjs';

const version = readFileSync(path.join(repoRoot, 'VERSION'), 'utf8').trim();
const NEW_VERSION = '0.2.0';
const PLATFORM = 'linux-x86_64';
const STALL_SECONDS = 4;

// minisign's file forms, made with node's Ed25519 and BLAKE2b-512.
function makeKey() {
  const { publicKey, privateKey } = generateKeyPairSync('ed25519');
  const raw = Buffer.from(publicKey.export({ format: 'jwk' }).x, 'base64url');
  const keyId = randomBytes(8);
  const line = Buffer.concat([Buffer.from('Ed'), keyId, raw]).toString('base64');
  const file = `untrusted comment: minisign public key\n${line}\n`;
  return { privateKey, keyId, setting: Buffer.from(file).toString('base64') };
}

function signature(key, data, { algorithm = 'ED', comment = 'timestamp:1 file:lorvane.deb' } = {}) {
  const signed = algorithm === 'ED' ? createHash('blake2b512').update(data).digest() : data;
  const sig = sign(null, signed, key.privateKey);
  const global = sign(null, Buffer.concat([sig, Buffer.from(comment)]), key.privateKey);
  const file =
    'untrusted comment: signature from minisign secret key\n' +
    `${Buffer.concat([Buffer.from(algorithm), key.keyId, sig]).toString('base64')}\n` +
    `trusted comment: ${comment}\n${global.toString('base64')}\n`;
  return Buffer.from(file).toString('base64');
}

// The same program reporting `to`: its version stamp rewritten in place.
function stampedProgram(bytes, to) {
  const from = Buffer.from(`@(#)lorvane ${version}\0`);
  const at = bytes.indexOf(from);
  assert.notEqual(at, -1, 'the program carries its version stamp');
  const copy = Buffer.from(bytes);
  const stamp = Buffer.alloc(from.length);
  Buffer.from(`@(#)lorvane ${to}`).copy(stamp);
  stamp.copy(copy, at);
  return copy;
}

function buildDeb(dir, programBytes, debVersion) {
  const root = path.join(dir, `deb-${debVersion}`);
  mkdirSync(path.join(root, 'DEBIAN'), { recursive: true });
  mkdirSync(path.join(root, 'usr/bin'), { recursive: true });
  writeFileSync(
    path.join(root, 'DEBIAN/control'),
    `Package: lorvane-desktop\nVersion: ${debVersion}\nArchitecture: amd64\n` +
      'Maintainer: Tessmoor\nDescription: Lorvane test package\n',
  );
  const program = path.join(root, 'usr/bin/lorvane');
  writeFileSync(program, programBytes);
  chmodSync(program, 0o755);
  const deb = path.join(dir, `lorvane-${debVersion}.deb`);
  execFileSync('dpkg-deb', ['--root-owner-group', '-Zgzip', '-z1', '--build', root, deb]);
  return readFileSync(deb);
}

// The loopback server: what it answers is set per test through `server.manifest` and
// `server.packages`.
function startServer() {
  const state = {
    manifest: null,
    packages: new Map(),
    manifestHits: 0,
    open: new Set(),
  };
  const http = createServer(async (request, response) => {
    state.open.add(response);
    response.on('close', () => state.open.delete(response));
    if (request.url === '/downloads/lorvane-latest.json') {
      state.manifestHits += 1;
      const manifest = state.manifest;
      if (manifest === 'stall') {
        response.writeHead(200, { 'Content-Type': 'application/json' });
        response.flushHeaders();
        return;
      }
      const body = typeof manifest === 'string' ? manifest : JSON.stringify(manifest);
      response.writeHead(200, { 'Content-Type': 'application/json' });
      response.end(body);
      return;
    }
    const pkg = state.packages.get(request.url);
    if (!pkg) {
      response.writeHead(404).end();
      return;
    }
    const sent = pkg.truncateTo ?? pkg.body.length;
    response.writeHead(200, pkg.withLength === false ? {} : { 'Content-Length': String(pkg.body.length) });
    const pieces = pkg.pieces ?? 1;
    const step = Math.ceil(sent / pieces);
    for (let offset = 0; offset < sent; offset += step) {
      if (response.destroyed) return;
      response.write(pkg.body.subarray(offset, Math.min(sent, offset + step)));
      if (pkg.delayMs) await sleep(pkg.delayMs);
    }
    // A truncated package: the connection ends before the promised length, once what was
    // sent has gone out.
    if (pkg.truncateTo !== undefined) {
      await sleep(300);
      response.destroy();
    } else response.end();
  });
  return new Promise((resolve) => {
    http.listen(0, '127.0.0.1', () => {
      state.url = (p) => `http://127.0.0.1:${http.address().port}${p}`;
      state.close = () => {
        for (const response of state.open) response.destroy();
        return new Promise((done) => http.close(done));
      };
      resolve(state);
    });
  });
}

function manifestFor(server, version_, url, sig, notes = '修复若干问题\r\n\r\n  新增关于对话框  ') {
  return {
    version: version_,
    notes,
    pub_date: '2026-12-01T00:00:00Z',
    platforms: { [PLATFORM]: { url: server.url(url), signature: sig } },
  };
}

// The processes running the file at `program`.
function processesOf(program) {
  const pids = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) === program) pids.push(Number(entry));
    } catch {
      // gone, or not ours to read
    }
  }
  return pids;
}

// Whether `pid` is still running (an ended child its parent has not reaped yet is not).
function running(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');

const home = makeHome('lorvane-update-');
const key = makeKey();
const stranger = makeKey();
const appDir = path.join(home.home, 'app');
const program = path.join(appDir, 'lorvane');
let server;
let driver;
let good;

before(async () => {
  server = await startServer();
  mkdirSync(appDir, { recursive: true });
  copyFileSync(binary, program);
  chmodSync(program, 0o755);
  const deb = buildDeb(home.home, stampedProgram(readFileSync(binary), NEW_VERSION), NEW_VERSION);
  good = { body: deb, sig: signature(key, deb) };
  Object.assign(home.env, {
    LORVANE_TEST_UPDATE_ENDPOINT: server.url('/downloads/lorvane-latest.json'),
    LORVANE_TEST_UPDATE_PUBKEY: key.setting,
    LORVANE_TEST_UPDATE_STALL_SECONDS: String(STALL_SECONDS),
  });
  driver = await startDriver(home);
});

after(async () => {
  for (const pid of processesOf(program)) {
    try {
      process.kill(pid, 'SIGTERM');
    } catch {
      // already gone
    }
  }
  await driver?.stop();
  await server?.close();
  home.remove();
});

// Presses a dialog's button from the page. WebKitWebDriver's own click reports a stale
// element when the click itself makes Vue redraw the button, leaving no way to tell whether
// it clicked.
function press(session, css) {
  return session.execute((selector) => {
    const button = document.querySelector(selector);
    if (!button || button.disabled) throw new Error(`no enabled ${selector}`);
    button.click();
  }, css);
}

const launch = () => driver.driver.launch(program, []);

async function openAbout(session) {
  if (!(await session.execute(() => !!document.querySelector('.about-dialog')))) {
    await session.click('.rail-about');
  }
  await session.waitFor(() => !!document.querySelector('.about-dialog'));
}

// Runs a manual check in the About dialog and answers its feedback sentence.
async function manualCheck(session, timeoutMs = 15000) {
  await openAbout(session);
  // The button reads 正在检查… while the check runs; an observer sees that even when the
  // check is over before the next poll.
  await session.execute(() => {
    window.__lorvaneE2eChecking = false;
    const note = () => {
      if (document.querySelector('.about-website-btn-ghost')?.disabled) window.__lorvaneE2eChecking = true;
    };
    new MutationObserver(note).observe(document.body, {
      subtree: true,
      childList: true,
      attributes: true,
    });
  });
  await session.click('.about-website-btn-ghost');
  await session.waitFor(
    () => window.__lorvaneE2eChecking && !document.querySelector('.about-website-btn-ghost').disabled,
    timeoutMs,
  );
  return session.execute(() => document.querySelector('.about-check-feedback')?.textContent ?? '');
}

const railMarked = (session) =>
  session.execute(
    () =>
      document.querySelector('.rail-about')?.classList.contains('has-update') ||
      !!document.querySelector('.rail-update-dot'),
  );

// Records every text the status bar's update label takes.
function recordLabels(session) {
  return session.execute(() => {
    const labels = (window.__lorvaneE2eLabels = []);
    let last = null;
    const note = () => {
      const text = document.querySelector('.status-update')?.textContent ?? '';
      if (text !== last) labels.push(text);
      last = text;
    };
    new MutationObserver(note).observe(document.body, {
      subtree: true,
      childList: true,
      characterData: true,
    });
    note();
  });
}

const errorLine = (session) => session.execute(() => document.querySelector('p.error')?.textContent ?? '');

// Asks the About dialog to download the offered update and waits until it is over: the
// status label has said it was downloading, and then is gone (a refusal) or names the
// downloaded version under the restart dialog. Answers the label's texts.
async function download(session) {
  await openAbout(session);
  await recordLabels(session);
  await press(session, '.about-update-primary');
  await session.waitFor(() => {
    const downloading = (label) => label.startsWith('正在下载');
    const now = document.querySelector('.status-update')?.textContent ?? '';
    // Over: refused (the label is gone), or downloaded with the restart dialog shown.
    const over = now === '' || !!document.querySelector('.upd-dialog');
    return window.__lorvaneE2eLabels.some(downloading) && !downloading(now) && over;
  }, 30000);
  return session.execute(() => window.__lorvaneE2eLabels);
}

describe('checking', () => {
  it('leaves the rail unmarked without an update, and a manual check says so', async () => {
    server.manifest = manifestFor(server, version, '/pkg/good.deb', good.sig);
    const session = await launch();
    try {
      await waitUntil(() => server.manifestHits >= 1, 10000);
      assert.equal(server.manifestHits, 1, 'the start-up check ran once, some seconds after start');
      // A rail mark that should not come: nothing to wait for but time.
      await sleep(500);
      assert.equal(await railMarked(session), false);
      assert.equal(await manualCheck(session), `当前已是最新版本（v${version}）。`);
      assert.equal(await railMarked(session), false);
      assert.deepEqual(await shellCall(session, 'app.version'), {
        ok: true,
        value: version,
      });
    } finally {
      await session.close();
    }
  });

  it('keeps quiet at start about a dismissed version, but a manual check offers it', async () => {
    server.manifest = manifestFor(server, NEW_VERSION, '/pkg/good.deb', good.sig);
    const session = await launch();
    try {
      await session.execute((v) => localStorage.setItem('lorvane.dismissedUpdateVersion', v), NEW_VERSION);
      // The page starts again with the version dismissed (a new process could start before
      // the web view has written its storage to disk).
      const hits = server.manifestHits;
      await session.navigate('lorvane://localhost/index.html');
      await session.waitFor(() => document.readyState === 'complete' && !!document.querySelector('#app > *'));
      assert.ok(await waitUntil(() => server.manifestHits > hits, 10000), 'the start-up check ran');
      // A rail mark that should not come: nothing to wait for but time.
      await sleep(500);
      assert.equal(await railMarked(session), false);
      assert.equal(await manualCheck(session), `发现新版本 v${NEW_VERSION}。`);
      assert.equal(
        await session.execute(() => document.querySelector('.about-update-line')?.textContent.trim()),
        `v${NEW_VERSION} 已发布（当前 v${version}）`,
      );
      assert.deepEqual(
        await session.execute(() =>
          [...document.querySelectorAll('.about-update-notes li')].map((li) => li.textContent),
        ),
        ['修复若干问题', '新增关于对话框'],
      );
      assert.equal(await railMarked(session), true);
      assert.equal(
        await session.execute(() => document.querySelector('.rail-about').getAttribute('aria-label')),
        `有新版本 v${NEW_VERSION}，点击查看`,
      );
      if (process.env.LORVANE_ABOUT_SCREENSHOT) {
        // WebKit's own snapshot of the view: under Xvfb the X window's contents are not
        // brought up to date after the first frame, so `import` would show the page before.
        await sleep(800);
        const png = await session.cmd('GET', '/screenshot');
        writeFileSync(process.env.LORVANE_ABOUT_SCREENSHOT, Buffer.from(png, 'base64'));
      }
    } finally {
      await session.close();
    }
  });

  it('reports each bad manifest and a stalled server, and offers nothing', async () => {
    const session = await launch();
    try {
      const cases = [
        ['<html>维护中</html>', '检查更新失败：更新清单不是有效的 JSON'],
        [
          {
            version: NEW_VERSION,
            platforms: {
              'windows-x86_64': { url: 'https://x/', signature: 'x' },
            },
          },
          `检查更新失败：更新清单中没有适用于本平台（${PLATFORM}）的安装包`,
        ],
        [
          {
            ...manifestFor(server, NEW_VERSION, '/pkg/good.deb', good.sig),
            notes: 'x'.repeat(70000),
          },
          '检查更新失败：更新清单超过大小上限（65536 字节）',
        ],
        [
          {
            version: NEW_VERSION,
            platforms: {
              [PLATFORM]: { url: 'ftp://127.0.0.1/p.deb', signature: good.sig },
            },
          },
          '检查更新失败：安装包地址必须使用 HTTPS：ftp://127.0.0.1/p.deb',
        ],
        ['stall', '检查更新失败：更新服务器响应超时'],
      ];
      for (const [manifest, expected] of cases) {
        server.manifest = manifest;
        assert.equal(await manualCheck(session, (STALL_SECONDS + 15) * 1000), expected);
        assert.equal(await railMarked(session), false, expected);
        assert.equal(await session.execute(() => !!document.querySelector('.about-update')), false);
      }
    } finally {
      await session.close();
    }
  });
});

describe('downloading and installing', () => {
  let session;
  let before_;
  before(async () => {
    before_ = sha256(program);
    // Not the stalled manifest the checks left: the start-up check would end after the first
    // manual check and clear the update it found.
    server.manifest = manifestFor(server, version, '/pkg/good.deb', good.sig);
    const hits = server.manifestHits;
    session = await launch();
    await session.execute(() => localStorage.removeItem('lorvane.dismissedUpdateVersion'));
    // The start-up check closes the pending update, so the downloads start once it is over.
    assert.ok(await waitUntil(() => server.manifestHits > hits, 20000), 'the start-up check ran');
    // A check that finds nothing leaves no mark on the page to wait for.
    await sleep(1000);
  });
  after(() => session?.close());

  it('shows rising percentages with a known length, never above 100, then offers the restart', async () => {
    server.packages.set('/pkg/good.deb', { ...good, pieces: 12, delayMs: 120 });
    server.manifest = manifestFor(server, NEW_VERSION, '/pkg/good.deb', good.sig);
    assert.equal(await manualCheck(session), `发现新版本 v${NEW_VERSION}。`);
    const labels = await download(session);
    const percents = labels
      .map((label) => /^正在下载更新 (\d+)%$/.exec(label))
      .filter(Boolean)
      .map((match) => Number(match[1]));
    assert.ok(percents.length >= 3, `several percentages: ${labels.join(' | ')}`);
    for (let i = 1; i < percents.length; i++) assert.ok(percents[i] > percents[i - 1], labels.join(' | '));
    assert.ok(
      percents.every((p) => p >= 0 && p <= 100),
      labels.join(' | '),
    );
    // Unknown only until the server has said how long the package is.
    const first = labels.findIndex((label) => /%$/.test(label));
    assert.ok(!labels.slice(first).includes('正在下载更新…'), labels.join(' | '));
    assert.equal(
      await session.execute(() => document.querySelector('.upd-dialog-title')?.textContent),
      '更新已就绪',
      await errorLine(session),
    );
    await press(session, '.upd-dialog-secondary');
    assert.equal(
      await session.execute(() => document.querySelector('.status-update')?.textContent),
      `v${NEW_VERSION} 已下载，待安装`,
    );
    assert.equal(sha256(program), before_, 'nothing installed yet');
  });

  it('shows 正在下载更新… until the download ends when the length is unknown', async () => {
    server.packages.set('/pkg/good.deb', {
      ...good,
      withLength: false,
      pieces: 8,
      delayMs: 120,
    });
    const labels = await download(session);
    const during = labels.filter((label) => label.startsWith('正在下载'));
    // The end of the transfer counts as complete, while the signature is checked.
    if (during.at(-1) === '正在下载更新 100%') during.pop();
    assert.ok(during.length >= 1, labels.join(' | '));
    assert.ok(
      during.every((label) => label === '正在下载更新…'),
      labels.join(' | '),
    );
    assert.equal(labels.at(-1), `v${NEW_VERSION} 已下载，待安装`, await errorLine(session));
    await press(session, '.upd-dialog-secondary');
  });

  it('refuses every package that does not verify, installing nothing', async () => {
    const tampered = Buffer.from(good.body);
    tampered[Math.floor(tampered.length / 2)] ^= 0xff;
    const cases = [
      ['tampered', { body: tampered }, good.sig, '下载失败：安装包签名校验失败：内容与签名不符'],
      [
        'truncated',
        { body: good.body, truncateTo: Math.floor(good.body.length / 2) },
        good.sig,
        '下载失败：下载不完整：连接在传输结束前中断',
      ],
      [
        'signature of another file',
        { body: good.body },
        signature(key, Buffer.from('another file')),
        '下载失败：安装包签名校验失败：内容与签名不符',
      ],
      [
        'signed with another key',
        { body: good.body },
        signature(stranger, good.body),
        '下载失败：安装包签名所用的密钥与内置公钥不符',
      ],
      ['malformed signature', { body: good.body }, 'bm90IGEgc2lnbmF0dXJl', '下载失败：安装包签名格式无效'],
      [
        'legacy signature',
        { body: good.body },
        signature(key, good.body, { algorithm: 'Ed' }),
        '下载失败：安装包签名使用了不受支持的旧格式（未预先哈希的 Ed 签名）',
      ],
      [
        'trusted comment forged',
        { body: good.body },
        forgedComment(),
        '下载失败：安装包签名校验失败：可信注释与签名不符',
      ],
      [
        'stalled package',
        { body: good.body, truncateTo: 1000, stall: true },
        good.sig,
        '下载失败：更新服务器响应超时',
      ],
    ];
    for (const [name, pkg, sig, expected] of cases) {
      const url = `/pkg/${name.replaceAll(' ', '-')}.deb`;
      // A stalled server sends a little, then nothing for longer than the updater waits
      // (libcurl judges the speed over the last few seconds, so well beyond the stall time).
      server.packages.set(url, pkg.stall ? { ...pkg, delayMs: (STALL_SECONDS + 20) * 1000 } : pkg);
      server.manifest = manifestFor(server, NEW_VERSION, url, sig);
      assert.equal(await manualCheck(session), `发现新版本 v${NEW_VERSION}。`, name);
      await download(session);
      assert.equal(await errorLine(session), expected, name);
      assert.equal(await session.execute(() => !!document.querySelector('.upd-dialog')), false, name);
      assert.equal(
        await session.execute(() => document.querySelector('.status-update')?.textContent ?? ''),
        '',
        name,
      );
      assert.equal(sha256(program), before_, `${name}: the program is untouched`);
      assert.deepEqual(await shellCall(session, 'app.version'), { ok: true, value: version }, name);
    }
  });

  it('installs a good package and comes back at the new version', async () => {
    server.packages.set('/pkg/good.deb', good);
    server.manifest = manifestFor(server, NEW_VERSION, '/pkg/good.deb', good.sig);
    assert.equal(await manualCheck(session), `发现新版本 v${NEW_VERSION}。`);
    await download(session);
    const [oldPid] = processesOf(program);
    assert.ok(oldPid, 'the program runs from its copy');
    await press(session, '.upd-dialog-primary');
    const deadline = Date.now() + 30000;
    let fresh = [];
    while (Date.now() < deadline) {
      fresh = processesOf(program).filter((pid) => pid !== oldPid);
      if (fresh.length && !running(oldPid)) break;
      await sleep(200);
    }
    assert.equal(running(oldPid), false, 'the old version has ended');
    assert.equal(fresh.length, 1, 'the new version started in its place');
    assert.ok(readFileSync(program).includes(Buffer.from(`@(#)lorvane ${NEW_VERSION}\0`)));
    await findWindow(fresh[0], 20000);
    process.kill(fresh[0], 'SIGTERM');
    await waitUntil(() => !processesOf(program).includes(fresh[0]), 10000);
    // The driver's session ended with the old program; it is closed before the next one.
    const ended = session;
    session = null;
    await ended.close();

    // The installed program, started again, is the new version and finds nothing newer.
    const again = await launch();
    try {
      assert.deepEqual(await shellCall(again, 'app.version'), {
        ok: true,
        value: NEW_VERSION,
      });
      assert.deepEqual(await shellCall(again, 'updater.check'), {
        ok: true,
        value: null,
      });
    } finally {
      await again.close();
    }
  });
});

// A good signature whose trusted comment was changed after signing.
function forgedComment() {
  const file = Buffer.from(good.sig, 'base64').toString();
  return Buffer.from(file.replace('file:lorvane.deb', 'file:other.deb')).toString('base64');
}
