// The workspace watch in the real program: a root that links to a large folder outside it
// neither freezes the window nor reports changes out there, and a chain of folders deeper than
// the open-file limit is watched and listed all the way down.
import { execFileSync } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { binary, programFixture } from './lib/environment.mjs';
import {
  hostCommand,
  hostEvents,
  probeWhileCommand,
  recordHostEvents,
  waitForHostEvent,
} from './lib/shell_channel.mjs';

const program = programFixture(before, after);
const { home } = program;

// Longer than the 2.5 s the watch waits for a burst to end, so an event a change wrongly
// caused would have gone out.
const QUIET_AND_MORE_MS = 4000;

/** The program started in this file's home (other programs may run on the machine). */
function programPid() {
  const pids = execFileSync('pgrep', ['-x', 'lorvane']).toString().trim().split('\n');
  const ours = pids.filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes(`HOME=${home.home}`);
    } catch {
      return false;
    }
  });
  assert.equal(ours.length, 1, `programs in this home: ${ours}`);
  return ours[0];
}

describe('a root that links to a large folder outside it', () => {
  const outside = mkdtempSync(path.join(tmpdir(), 'lorvane-e2e-outside-'));
  after(() => rmSync(outside, { recursive: true, force: true }));

  it('keeps the window answering while the watch starts, and reports nothing from beyond the link', async () => {
    const root = path.join(home.docs, 'linked-root');
    mkdirSync(path.join(root, 'notes'), { recursive: true });
    symlinkSync('/usr', path.join(root, 'usr'));
    symlinkSync(outside, path.join(root, 'outside'));

    await program.withProgram([], async (session) => {
      await recordHostEvents(session);
      const started = await probeWhileCommand(session, 'sync_workspace_watch', { roots: [root] });
      assert.deepEqual(started.answer, { ok: true, value: 'null' });
      assert.ok(started.probes > 0);
      console.log(
        `sync_workspace_watch with a link to /usr: answered after ${started.elapsedMs.toFixed(1)} ms; ` +
          `longest of ${started.probes} page round trips meanwhile ${started.longestProbeMs.toFixed(1)} ms`,
      );

      writeFileSync(path.join(outside, 'beyond.md'), '# beyond the link\n');
      mkdirSync(path.join(outside, 'beyond-folder'));
      await sleep(QUIET_AND_MORE_MS);
      assert.deepEqual(await hostEvents(session, 'workspace-fs-changed'), []);

      // The watch itself is live.
      writeFileSync(path.join(root, 'notes', 'inside.md'), '# inside\n');
      await waitForHostEvent(session, 'workspace-fs-changed');
    });
  });
});

describe('a chain of folders deeper than the open-file limit', () => {
  const DEPTH = 1500;
  const OPEN_FILES = 1024;
  const root = path.join(home.docs, 'deep-root');
  // perl makes and enters each level relative to the one before: the whole path is far longer
  // than the system takes in one call.
  const names = Array.from({ length: DEPTH }, (_, i) => `folder-${i + 1}`);
  const bottom = path.join(root, ...names);
  const atBottom = (script) =>
    execFileSync('perl', ['-e', `for my $n (@ARGV) { chdir $n or die "$n: $!" } ${script}`, ...names], {
      cwd: root,
    });

  it('reports a change at the bottom and lists the file there', async () => {
    mkdirSync(root, { recursive: true });
    execFileSync('perl', ['-e', 'for my $n (@ARGV) { mkdir $n or die $!; chdir $n or die $! }', ...names], {
      cwd: root,
    });
    atBottom('open(my $f, ">", "bottom.md") or die $!; print $f "# bottom\\n";');
    assert.ok(bottom.length > 4 * 4096);

    // The program runs under the usual limit of open files.
    const wrapper = path.join(home.home, 'lorvane-limited');
    writeFileSync(wrapper, `#!/bin/sh\nulimit -n ${OPEN_FILES}\nexec '${binary}' "$@"\n`);
    chmodSync(wrapper, 0o755);
    const session = await program.driver.driver.launch(wrapper, []);
    try {
      const pid = programPid();
      assert.match(
        readFileSync(`/proc/${pid}/limits`, 'utf8'),
        new RegExp(`Max open files\\s+${OPEN_FILES}\\s`),
      );

      await recordHostEvents(session);
      assert.deepEqual(await hostCommand(session, 'sync_workspace_watch', { roots: [root] }), {
        ok: true,
        value: null,
      });
      atBottom('open(my $f, ">", "new.md") or die $!;');
      await waitForHostEvent(session, 'workspace-fs-changed');

      const listed = await hostCommand(session, 'list_markdown_files', { root });
      assert.equal(listed.ok, true, listed.error);
      assert.deepEqual(listed.value, [path.join(bottom, 'bottom.md'), path.join(bottom, 'new.md')]);
    } finally {
      await session.close();
      // The library's removal names each entry by its whole path, which this chain outgrows.
      execFileSync('rm', ['-rf', '--', root]);
    }
  });
});
