// Reading places in the real window: a document scrolled to its middle comes back there after a
// tab switch, after a reload prompted by a change on disk, and after a restart.
import { appendFileSync } from 'node:fs';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { programFixture } from './lib/environment.mjs';
import { dragFilesOnto } from './lib/dnd.mjs';
import { findWindow, newestProgramPid, waitUntil } from './lib/x11.mjs';
import { generateDocument } from '../bench/documents.mjs';

function longDocument() {
  const parts = ['# Field notes\n'];
  for (let i = 1; i <= 50; i++) {
    parts.push(`## Section ${i}\n`);
    for (let p = 0; p < 4; p++) parts.push(`Paragraph ${p + 1} of section ${i}. ${'Some steady text to read. '.repeat(12)}\n`);
  }
  return parts.join('\n');
}

/** The heading above the top of the reader's view and how far below it the top is, in pixels. */
const topPlace = (session) =>
  session.execute(() => {
    const container = document.querySelector('.reader-scroll');
    const view = document.querySelector('.reader-view--front');
    if (!container || !view) return null;
    const top = container.getBoundingClientRect().top;
    let heading = null;
    for (const h of view.querySelectorAll('h1[id], h2[id]')) {
      if (h.getBoundingClientRect().top <= top + 1) heading = h;
    }
    return heading
      ? { id: heading.id, below: Math.round(top - heading.getBoundingClientRect().top), scrollTop: container.scrollTop }
      : { id: null, below: 0, scrollTop: container.scrollTop };
  });

/** Scrolls the view so that the top lies `below` pixels past the heading `id`. */
const scrollToHeading = (session, id, below) =>
  session.execute(
    (wanted, offset) => {
      const container = document.querySelector('.reader-scroll');
      const heading = [...document.querySelectorAll('.reader-view--front h2[id]')].find((h) => h.id === wanted);
      container.scrollTop += heading.getBoundingClientRect().top - container.getBoundingClientRect().top + offset;
      return container.scrollTop;
    },
    id,
    below,
  );

async function waitForPlace(session, expected, what) {
  let place;
  const ok = await waitUntil(async () => {
    place = await topPlace(session);
    return place?.id === expected.id && Math.abs(place.below - expected.below) <= 4;
  }, 15000);
  assert.ok(ok, `${what}: expected ${JSON.stringify(expected)}, the view shows ${JSON.stringify(place)}`);
}

const clickTab = (session, name) =>
  session.execute((wanted) => {
    [...document.querySelectorAll('.doc-tab')].find((t) => t.querySelector('.doc-tab-label').textContent === wanted).click();
    return true;
  }, name);

const frontName = (session) =>
  session.execute(() => document.querySelector('.doc-tab.active .doc-tab-label')?.textContent ?? '');

describe('reading places', () => {
  const program = programFixture(before, after);
  const { home } = program;
  const notes = home.write('notes.md', longDocument());
  const other = home.write('other.md', '# Other\n\nA short document.\n');
  let place;

  it('comes back after a tab switch and after a reload prompted by a change on disk', async () => {
    await program.withProgram([notes], async (session) => {
      await session.waitFor(() => document.querySelectorAll('.reader-view--front h2[id]').length === 50);
      const id = await session.execute(() => document.querySelectorAll('.reader-view--front h2[id]')[24].id);
      await scrollToHeading(session, id, 120);
      place = { id, below: 120 };
      await waitForPlace(session, place, 'scrolled to the middle');

      await dragFilesOnto(await findWindow(newestProgramPid()), [other]);
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 2);
      await waitUntil(async () => (await frontName(session)) === 'other.md', 10000);
      // A document opened for the first time starts at the top.
      await waitForPlace(session, { id: null, below: 0 }, 'the new document at its top');
      await clickTab(session, 'notes.md');
      await waitForPlace(session, place, 'back after a tab switch');

      appendFileSync(notes, '\n## Added later\n\nA new last section.\n');
      await session.waitFor(() => document.querySelector('[role="alertdialog"]'), 10000);
      await session.execute(() => {
        [...document.querySelectorAll('[role="alertdialog"] button')].find((b) => b.textContent.trim() === '重新加载').click();
        return true;
      });
      await session.waitFor(() => document.querySelector('.reader-view--front')?.textContent.includes('A new last section.'));
      await waitForPlace(session, place, 'back after the reload');
    });
  });

  it('comes back after a restart', async () => {
    await program.withProgram([], async (session) => {
      await session.waitFor(() => document.querySelectorAll('.doc-tab').length === 2);
      await waitUntil(async () => (await frontName(session)) === 'notes.md', 10000);
      await waitForPlace(session, place, 'back after a restart');
    });
  });

  it('a document mounted in slices comes back to a place near its end after a restart', async () => {
    const big = home.write('big.md', generateDocument(2 << 20, '两兆文档'));
    const headingCount = (session) =>
      session.execute(() => document.querySelectorAll('.reader-view--front h2[id]').length);
    let bigPlace;
    await program.withProgram([big], async (session) => {
      await waitUntil(async () => (await frontName(session)) === 'big.md', 60_000);
      // Whole once the count of headings stops growing.
      let last = -1;
      await waitUntil(async () => {
        const count = await headingCount(session);
        const settled = count > 20 && count === last;
        last = count;
        if (!settled) await new Promise((resolve) => setTimeout(resolve, 1000));
        return settled;
      }, 300_000);
      const id = await session.execute(() => {
        const headings = document.querySelectorAll('.reader-view--front h2[id]');
        return headings[headings.length - 10].id;
      });
      await scrollToHeading(session, id, 60);
      bigPlace = { id, below: 60 };
      await waitForPlace(session, bigPlace, 'scrolled near the end');
      // Written a moment after the scroll comes to rest.
      await session.waitFor(
        (wanted) => (localStorage.getItem('lorvane.readingPlaces.v1') ?? '').includes(wanted),
        10_000,
        id,
      );
    });
    await program.withProgram([], async (session) => {
      await waitUntil(async () => (await frontName(session)) === 'big.md', 60_000);
      let place;
      const ok = await waitUntil(async () => {
        place = await topPlace(session);
        return place?.id === bigPlace.id && Math.abs(place.below - bigPlace.below) <= 4;
      }, 120_000);
      const stored = await session.execute(() => localStorage.getItem('lorvane.readingPlaces.v1'));
      assert.ok(ok, `back near the end: ${JSON.stringify(place)}; stored ${stored?.slice(0, 300)}`);
    });
  });
});
