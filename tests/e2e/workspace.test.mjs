// The workspace panel and the change prompts in the real window, against real folders that
// another program changes: roots added from the folder dialog and by dropping, folders that
// appear only after their probe, rescans after changes on disk, the prompts for a document
// changed or deleted, and roots coming back with their open folders after a restart.
import { appendFileSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { programFixture } from './lib/environment.mjs';
import { chooseFileInDialog } from './lib/dialogs.mjs';
import { dragFilesOnto } from './lib/dnd.mjs';
import { hostEvents, recordHostEvents } from './lib/shell_channel.mjs';
import { findWindow, newestProgramPid, waitForWindowGone, waitUntil, xdotool } from './lib/x11.mjs';

/** The rows of the workspace tree as the user reads them. */
const treeRows = (session) =>
  session.execute(() => [...document.querySelectorAll('.ws-row-btn')].map((row) => row.textContent.trim()));

async function waitForRows(session, test, what, timeoutMs = 15000) {
  let rows;
  const ok = await waitUntil(async () => test((rows = await treeRows(session))), timeoutMs);
  assert.ok(ok, `${what}; the tree shows ${JSON.stringify(rows)}`);
  return rows;
}

const clickRow = (session, text) =>
  session.execute((name) => {
    const row = [...document.querySelectorAll('.ws-row-btn')].find((r) => r.textContent.trim() === name);
    row.click();
    return true;
  }, text);

const promptState = (session) =>
  session.execute(() => {
    const dialog = document.querySelector('[role="alertdialog"]');
    return dialog
      ? {
          title: dialog.querySelector('#doc-change-title').textContent,
          buttons: [...dialog.querySelectorAll('button')].map((b) => b.textContent.trim()),
        }
      : null;
  });

const clickPromptButton = (session, text) =>
  session.execute((label) => {
    [...document.querySelectorAll('[role="alertdialog"] button')].find((b) => b.textContent.trim() === label).click();
    return true;
  }, text);

const readerText = (session) => session.execute(() => document.querySelector('.reader-view--front .markdown-reader')?.textContent ?? '');

// Each part has its own home, so the roots one part leaves in its session stay out of the next.
describe('roots and their trees', () => {
  const program = programFixture(before, after);
  const { home } = program;
  const wide = path.join(home.docs, 'wide');
  for (let i = 0; i < 40; i++) home.write(`wide/sub${String(i).padStart(2, '0')}/note.md`, `# ${i}\n`);
  home.write('wide/readme.md', '# Wide\n\nThe first document of the workspace.\n');

  it('shows 32 folders at once and the other 8 once probed, opens the first document, and adds a root only once', async () => {
    const session = await program.launch([]);
    try {
      // Every count of folder rows the panel ever drew.
      await session.execute(() => {
        window.__folderCounts = [];
        new MutationObserver(() => {
          const count = document.querySelectorAll('.ws-row-btn--dir').length;
          if (window.__folderCounts.at(-1) !== count) window.__folderCounts.push(count);
        }).observe(document.body, { childList: true, subtree: true });
      });
      xdotool('key', 'ctrl+shift+o');
      await chooseFileInDialog(wide);
      await waitForRows(session, (rows) => rows.filter((r) => r.startsWith('sub')).length === 40, 'all 40 folders show');
      const counts = await session.execute(() => window.__folderCounts);
      assert.equal(counts.find((count) => count > 0), 32, `folder counts drawn: ${counts}`);
      const rows = await treeRows(session);
      assert.deepEqual(rows.slice(0, 3), ['wide', 'sub00', 'sub01']);
      assert.equal(rows.at(-1), 'readme.md');
      // The first root with no tab open brings its first document.
      await session.waitFor(() => document.querySelector('.doc-tab')?.title.endsWith('/wide/readme.md'));
      assert.equal(await session.execute(() => document.querySelector('.ws-row-btn--active')?.textContent.trim()), 'readme.md');

      // Closed, then dropped again with a trailing slash: the one root opens, nothing is added.
      await clickRow(session, 'wide');
      await waitForRows(session, (r) => r.length === 1, 'the root closes');
      const windowId = await findWindow(newestProgramPid());
      await dragFilesOnto(windowId, [`${wide}/`]);
      await waitForRows(session, (r) => r.length === 42, 'the root opens again');
      assert.equal(await session.execute(() => document.querySelectorAll('.ws-root').length), 1);
    } finally {
      await session.close();
    }
  });
});

describe('changes on disk', () => {
  const program = programFixture(before, after);
  const { home } = program;
  const notes = path.join(home.docs, 'notes');
  const doc = home.write('notes/daily.md', '# Daily\n\nFirst version.\n');
  const other = home.write('notes/other.md', '# Other\n\nAnother document.\n');

  it('rescans after a folder is created or deleted by another program', async () => {
    const session = await program.launch([doc]);
    try {
      const windowId = await findWindow(newestProgramPid());
      await dragFilesOnto(windowId, [notes]);
      await waitForRows(session, (rows) => rows.join() === 'notes,daily.md,other.md', 'the root shows its files');

      mkdirSync(path.join(notes, 'later'));
      writeFileSync(path.join(notes, 'later', 'added.md'), '# Added\n');
      await waitForRows(session, (rows) => rows.includes('later'), 'the new folder appears');
      rmSync(path.join(notes, 'later'), { recursive: true });
      await waitForRows(session, (rows) => !rows.includes('later'), 'the deleted folder disappears');
    } finally {
      await session.close();
    }
  });

  it('prompts for the document in front: reload, close, and a tab switch that closes the prompt', async () => {
    const session = await program.launch([doc]);
    try {
      await dragFilesOnto(await findWindow(newestProgramPid()), [other]);
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 2);
      await session.execute(() => [...document.querySelectorAll('.doc-tab')][0].click());
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader')?.textContent.includes('First version.'));
      const tabsBefore = await session.execute(() => [...document.querySelectorAll('.doc-tab')].map((t) => t.title));

      appendFileSync(doc, '\nSecond version.\n');
      await session.waitFor(() => document.querySelector('[role="alertdialog"]'), 10000);
      assert.deepEqual(await promptState(session), { title: '文件内容已变更', buttons: ['稍后', '重新加载'] });
      await clickPromptButton(session, '重新加载');
      await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader')?.textContent.includes('Second version.'));
      assert.equal(await promptState(session), null);
      assert.deepEqual(await session.execute(() => [...document.querySelectorAll('.doc-tab')].map((t) => t.title)), tabsBefore);

      // Still watched after the reload; a switch of tabs closes the prompt without acting.
      appendFileSync(doc, '\nThird version.\n');
      await session.waitFor(() => document.querySelector('[role="alertdialog"]'), 10000);
      await session.execute(() => [...document.querySelectorAll('.doc-tab')][1].click());
      await session.waitFor(() => document.querySelector('[role="alertdialog"]') === null);
      assert.ok((await readerText(session)).includes('Another document.'));

      // Back on the first tab: the change made while it was behind is not reported.
      await session.execute(() => [...document.querySelectorAll('.doc-tab')][0].click());
      // A prompt that should not come: nothing to wait for but time.
      await sleep(1500);
      assert.equal(await promptState(session), null);
      assert.ok(!(await readerText(session)).includes('Third version.'));

      await recordHostEvents(session);
      rmSync(doc);
      await session.waitFor(() => document.querySelector('[role="alertdialog"]'), 10000);
      assert.deepEqual(await promptState(session), { title: '文件已被删除', buttons: ['稍后', '关闭标签页'] });
      await clickPromptButton(session, '关闭标签页');
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 1);
      assert.equal(await session.execute(() => document.querySelector('.doc-tab').title), other);

      // The watch moved to the remaining tab: the deleted file coming back raises nothing.
      const seen = (await hostEvents(session, 'document-fs-changed')).length;
      writeFileSync(doc, '# Daily\n\nRecreated.\n');
      // An event that should not come: nothing to wait for but time.
      await sleep(2000);
      assert.equal((await hostEvents(session, 'document-fs-changed')).length, seen);
      assert.equal(await promptState(session), null);
    } finally {
      await session.close();
    }
  });
});

describe('the session', () => {
  const program = programFixture(before, after);
  const { home } = program;
  const library = path.join(home.docs, 'library');
  home.write('library/index.md', '# Index\n');
  home.write('library/books/novel.md', '# Novel\n');
  home.write('library/books/classics/odyssey.md', '# Odyssey\n');
  const archive = path.join(home.docs, 'archive');
  home.write('archive/old.md', '# Old\n');

  it('brings the roots back in their order with their open folders', async () => {
    const session = await program.launch([]);
    let windowId;
    try {
      windowId = await findWindow(newestProgramPid());
      await dragFilesOnto(windowId, [library]);
      await waitForRows(session, (rows) => rows.includes('books'), 'the library shows');
      await clickRow(session, 'books');
      await waitForRows(session, (rows) => rows.includes('classics'), 'books opens');
      await clickRow(session, 'classics');
      await waitForRows(session, (rows) => rows.includes('odyssey.md'), 'classics opens');
      await dragFilesOnto(windowId, [archive]);
      await waitForRows(session, (rows) => rows.includes('old.md'), 'the archive shows');
      await session.execute(() => document.querySelectorAll('.ws-root')[1].querySelector('.ws-action').click());
      await waitForRows(session, (rows) => rows[0] === 'archive', 'the archive moves up');
      // The close below writes the session anyway; waiting for the timer's write keeps the
      // test from passing on the close alone.
      assert.ok(
        await waitUntil(async () => {
          const stored = JSON.parse(await session.execute(() => localStorage.getItem('lorvane.session.v1')));
          return stored?.workspaceRoots?.[0]?.path === archive;
        }),
        'the new order is stored',
      );
      await session.execute(() => document.querySelector('.caption-btn[title="关闭"]').click());
      await waitForWindowGone(windowId);
    } finally {
      await session.close();
    }

    const again = await program.launch([]);
    try {
      const rows = await waitForRows(again, (r) => r.includes('odyssey.md'), 'the open folders come back');
      assert.deepEqual(rows, ['archive', 'old.md', 'library', 'books', 'classics', 'odyssey.md', 'novel.md', 'index.md']);
    } finally {
      await again.close();
    }
  });
});
