// Long documents in the real window: the page the sliced render ends with is the one a
// one-shot render draws; a find or an outline jump to the end, started at the first screen,
// lands on its target once the tail is in; an open tab comes back without a new render.
import { cpSync, readFileSync } from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { programFixture, repoRoot } from './lib/environment.mjs';
import { generateDocument } from '../bench/documents.mjs';

const TAIL_WORD = 'LorvaneTailWord';
const TAIL_HEADING = '终章 The Last Heading';

const program = programFixture(before, after);
const { home } = program;
cpSync(path.join(repoRoot, 'ui/tests/fixtures'), home.docs, { recursive: true });
const fixture = (name) => readFileSync(path.join(home.docs, name), 'utf8');
const oneMb = home.write(
  'one-mb.md',
  `${fixture('features.md')}\n\n${generateDocument(1 << 20, '一兆文档')}\n\n${fixture('hostile.md')}\n`,
);
const fiveMb = home.write(
  'five-mb.md',
  `${generateDocument(5 << 20, '五兆文档')}\n\n## ${TAIL_HEADING}\n\nThe last words: ${TAIL_WORD}.\n`,
);
const other = home.write('other.md', '# Another document\n\nshort\n');

const LONG = 300_000;

/** Opens `file`, waits for its first screen, runs `body` and closes the program. */
const withFirstScreen = (file, body) =>
  program.withProgram([file], async (session) => {
    await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader > *') !== null, 60_000);
    await body(session);
  });

const mounted = () => performance.getEntriesByName('lorvane:document-mounted').length > 0;

describe('a document of about 1 MB', () => {
  it('ends with exactly the page a one-shot render draws', async () => {
    await withFirstScreen(oneMb, async (session) => {
      await session.waitFor(mounted, LONG);
      await session.waitFor(() => typeof window.lorvaneOneShotPage === 'function');
      const same = await session.execute(
        (source, file) => {
          // Each slice has a box of its own; inside the boxes, block for block, the same page.
          const article = document.querySelector('.reader-view--front .markdown-reader');
          const boxes = [...article.children];
          if (!boxes.every((box) => box.classList.contains('md-slice'))) return { same: false, at: -1 };
          const sliced = boxes.map((box) => box.innerHTML).join('');
          const oneShot = window.lorvaneOneShotPage(source, file);
          if (sliced === oneShot) return { same: true, length: sliced.length };
          let at = 0;
          while (sliced[at] === oneShot[at]) at += 1;
          return {
            same: false,
            at,
            sliced: sliced.slice(at - 80, at + 80),
            oneShot: oneShot.slice(at - 80, at + 80),
          };
        },
        readFileSync(oneMb, 'utf8'),
        oneMb,
      );
      assert.ok(same.same, JSON.stringify(same));
      assert.ok(same.length > 1_000_000, `${same.length} characters of page`);
    });
  });
});

describe('a document of about 5 MB', () => {
  it('a find for its very last word, started at the first screen, lands on it', async () => {
    await withFirstScreen(fiveMb, async (session) => {
      const mountedAtStart = await session.execute(mounted);
      await session.click('.rail-btn[title="查找"]');
      await session.waitFor(() => document.activeElement?.classList.contains('find-bar-input'));
      await session.sendKeys('.find-bar-input', TAIL_WORD);
      const landed = await session.waitFor(
        (word) => {
          const selection = window.getSelection();
          if (!selection.rangeCount || selection.toString() !== word) return null;
          const block = selection.anchorNode.parentElement.closest('.reader-view--front .md-slice > *');
          const blocks = document.querySelectorAll('.reader-view--front .md-slice > *');
          return {
            last: block === blocks[blocks.length - 1],
            whole: performance.getEntriesByName('lorvane:document-mounted').length > 0,
          };
        },
        LONG,
        TAIL_WORD,
      );
      assert.deepEqual(landed, { last: true, whole: true });
      assert.equal(mountedAtStart, false, 'the find started before the tail was in');
    });
  });

  it('an outline jump to its last heading, started before the tail is in, lands on it', async () => {
    await withFirstScreen(fiveMb, async (session) => {
      // As a reader would: the outline panel scrolled to its end until the last heading is there.
      const id = await session.waitFor(
        (text) => {
          const panel = document.querySelector('.toc-list')?.closest('.side-panel-body');
          if (panel) panel.scrollTop = panel.scrollHeight;
          return (
            [...document.querySelectorAll('.toc-link')]
              .find((link) => link.textContent.trim() === text)
              ?.getAttribute('data-toc-id') ?? null
          );
        },
        LONG,
        TAIL_HEADING,
      );
      const mountedAtClick = await session.execute(mounted);
      await session.click(`.toc-link[data-toc-id="${id}"]`);
      await session.waitFor(
        (headingId) => {
          const heading = document.querySelector(`.reader-view--front [id="${CSS.escape(headingId)}"]`);
          if (!heading) return false;
          const scroller = document.querySelector('.reader-scroll');
          const top = heading.getBoundingClientRect().top - scroller.getBoundingClientRect().top;
          const atEnd = scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2;
          // The heading comes to its scroll margin, or as near as the end of the page allows.
          return Math.abs(top - 56) < 8 || (atEnd && top >= 0 && top < scroller.clientHeight);
        },
        LONG,
        id,
      );
      assert.equal(mountedAtClick, false, 'the jump started before the tail was in');
    });
  });

  it('switching to another tab and back shows it again without rendering it anew', async () => {
    await withFirstScreen(fiveMb, async (session) => {
      try {
        await session.waitFor(mounted, LONG);
        await session.execute(() => {
          document.querySelector('.reader-view--front .markdown-reader').dataset.kept = 'yes';
        });
        await session.execute((file) => {
          const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: [file] } });
          window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
        }, other);
        await session.waitFor(
          () => document.querySelector('.reader-view--front .markdown-reader h1')?.textContent === 'Another document',
        );
        // Tabs from earlier runs in this home come back first; pick the long document's own.
        await session.click(`.doc-tab[title="${fiveMb}"]`);
        const back = await session.waitFor(() => {
          window.lorvaneTestSeen = `${document.querySelector('.doc-tab.active')?.textContent} shows ${document.querySelector('.reader-view--front .markdown-reader h1')?.textContent}`;
          const article = document.querySelector('.reader-view--front .markdown-reader');
          return article?.querySelector('h1')?.textContent === '五兆文档'
            ? {
                kept: article.dataset.kept ?? null,
                loading: document.querySelector('.reader-loading') !== null,
              }
            : null;
        }, 60_000);
        assert.deepEqual(back, { kept: 'yes', loading: false });
      } catch (error) {
        throw new Error(`${error.message}; last seen: ${await session.execute(() => window.lorvaneTestSeen)}`);
      }
    });
  });
});
