// No input crashes the host: malformed requests, awkward files and awkward arguments all
// end in a message, and the program keeps answering afterwards.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, symlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { binary, makeHome, startDriver } from './lib/environment.mjs';

const home = makeHome();
let driver;
let session;

before(async () => {
  driver = await startDriver(home);
  session = await driver.launch([]);
});
after(async () => {
  await session?.close();
  await driver?.stop();
  home.remove();
});

/** Posts a raw message to the host and reports how it settled; a command's JSON text is read. */
async function post(message) {
  const answer = await session.executeAsync(
    (m) => window.webkit.messageHandlers.lorvane.postMessage(m),
    message,
  );
  return answer.ok && message?.kind === 'command' ? { ok: true, value: JSON.parse(answer.value) } : answer;
}

async function stillAnswers() {
  const answer = await post({ kind: 'command', name: 'path_metadata', args: { path: '/' } });
  assert.deepEqual(answer, { ok: true, value: { is_file: false, is_dir: true } });
}

describe('malformed requests', () => {
  it('answers each with a message and keeps running', async () => {
    const deep = JSON.parse('['.repeat(500) + ']'.repeat(500));
    const requests = [
      null,
      42,
      'read_text_file',
      [],
      {},
      { kind: 'command' },
      { kind: 'command', name: 7 },
      { kind: 'command', name: 'read_text_file' },
      { kind: 'command', name: 'read_text_file', args: null },
      { kind: 'command', name: 'read_text_file', args: [] },
      { kind: 'command', name: 'read_text_file', args: { path: deep } },
      { kind: 'command', name: 'read_text_file', args: { path: 'x'.repeat(1 << 20) } },
      { kind: 'command', name: 'read_text_file', args: { path: 'a\u0000b.md' } },
      { kind: 'command', name: 'read_text_file', args: { path: '\ud800.md' } },
      { kind: 'command', name: 'probe_workspace_subdirs', args: { parent: '/', subdirs: [null] } },
      { kind: 'command', name: 'sync_workspace_watch', args: { roots: {} } },
      { kind: 'command', name: 'READ_TEXT_FILE', args: { path: '/' } },
      { kind: 'shell', op: 'window.set_fullscreen', args: { fullscreen: 'yes' } },
      { kind: 'shell', op: 42 },
      { kind: 'other' },
    ];
    for (const request of requests) {
      const answer = await post(request);
      assert.equal(answer.ok, false, JSON.stringify(request)?.slice(0, 80));
      assert.equal(typeof answer.error, 'string');
      assert.ok(answer.error.length > 0);
    }
    await stillAnswers();
  });
});

describe('awkward files', () => {
  it('reads or refuses each one with the stated message', async () => {
    const dir = path.join(home.docs, 'awkward');
    mkdirSync(dir, { recursive: true });
    writeFileSync(path.join(dir, 'ff.md'), Buffer.from([0xff]));
    symlinkSync(path.join(dir, 'gone.md'), path.join(dir, 'broken.md'));
    execFileSync('mkfifo', [path.join(dir, 'fifo.md')]);
    const read = (p) => post({ kind: 'command', name: 'read_text_file', args: { path: p } });

    assert.deepEqual(await read(path.join(dir, 'ff.md')), {
      ok: true,
      value: { path: path.join(dir, 'ff.md'), encoding: 'gbk (partial)', content: '\ufffd' },
    });
    for (const bad of ['broken.md', 'missing.md', 'fifo.md', ''].map((n) => path.join(dir, n))) {
      assert.deepEqual(await read(bad), { ok: false, error: `不是有效文件: ${bad}` });
    }
    await stillAnswers();
  });
});

describe('awkward arguments', () => {
  it('starts and keeps running with arguments that are not text or not files', async () => {
    const child = spawn(
      'bash',
      ['-c', `exec "$0" "" $'\\xff\\xfe.md' "$(printf 'x%.0s' {1..5000}).md" --selftest-PDF /`, binary],
      { env: home.env, stdio: 'ignore' },
    );
    let exitCode = null;
    child.on('exit', (code) => (exitCode = code));
    await new Promise((r) => setTimeout(r, 4000));
    assert.equal(exitCode, null, 'the program is still running');
    child.kill('SIGTERM');
  });
});
