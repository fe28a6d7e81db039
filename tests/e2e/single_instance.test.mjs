// One reader per user: a later start hands its file or folder to the window already open and
// ends; the command line's folder, --help and --version.
import { spawn } from 'node:child_process';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { binary, makeHome, repoRoot, startDriver } from './lib/environment.mjs';

const home = makeHome();
// Automation alone would make every start a program of its own.
home.env.LORVANE_SINGLE_INSTANCE = '1';
const first = home.write('first.md', '# 第一个\n\n正文。\n');
const second = home.write('second.md', '# 第二个\n\n正文。\n');
const folder = path.join(home.docs, 'notes');
mkdirSync(folder, { recursive: true });
writeFileSync(path.join(folder, 'inside.md'), '# 里面\n');
let driver;

before(async () => {
  driver = await startDriver(home);
});
after(async () => {
  await driver?.stop();
  home.remove();
});

function run(args, env, cwd = home.home) {
  return new Promise((resolve) => {
    const child = spawn(binary, args, { env, cwd, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (d) => (stdout += d));
    child.stderr.on('data', (d) => (stderr += d));
    const killer = setTimeout(() => child.kill('SIGKILL'), 30000);
    child.on('exit', (code, signal) => {
      clearTimeout(killer);
      resolve({ code, signal, stdout, stderr });
    });
  });
}

const tabTitles = (session) =>
  session.execute(() => [...document.querySelectorAll('.doc-tab')].map((tab) => tab.title));

describe('a second start', () => {
  it('adds its file and its folder to the running window and exits with 0', async () => {
    const session = await driver.launch([first]);
    try {
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 1);
      // Named relative to the second process's own folder.
      const handed = await run([path.relative(home.docs, second)], home.env, home.docs);
      assert.equal(handed.code, 0, handed.stderr);
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 2);
      assert.deepEqual(await tabTitles(session), [first, second]);
      assert.equal(await session.execute(() => document.querySelector('.doc-tab.active')?.title), second);

      const rooted = await run([folder], home.env);
      assert.equal(rooted.code, 0, rooted.stderr);
      await session.waitFor(() => document.querySelectorAll('.ws-root').length === 1);
      // Nothing was restored twice: the window still has its two tabs.
      assert.deepEqual(await tabTitles(session), [first, second]);

      // With nothing to open it only brings the window forward.
      const bare = await run([], home.env);
      assert.equal(bare.code, 0, bare.stderr);
      assert.equal((await tabTitles(session)).length, 2);
    } finally {
      await session.close();
    }
  });
});

describe('the command line', () => {
  it('opens a folder named on it as a workspace root', async () => {
    const session = await driver.launch([folder]);
    try {
      await session.waitFor(() => document.querySelector('.ws-root'));
      const rootText = await session.execute(() => document.querySelector('.ws-root').textContent);
      assert.match(rootText, /notes/);
    } finally {
      await session.close();
    }
  });

  it('prints usage and version without a display or a window', async () => {
    const { DISPLAY, ...noDisplay } = home.env;
    const help = await run(['--help'], noDisplay);
    assert.equal(help.code, 0, help.stderr);
    assert.match(help.stdout, /用法：lorvane/);
    assert.match(help.stdout, /Usage: lorvane/);
    const version = readFileSync(path.join(repoRoot, 'VERSION'), 'utf8').trim();
    const shown = await run(['--version'], noDisplay);
    assert.equal(shown.code, 0, shown.stderr);
    assert.equal(shown.stdout, `lorvane ${version}\n`);
  });
});
