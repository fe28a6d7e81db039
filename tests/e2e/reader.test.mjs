// The rendered document in the real window: local images through the asset scheme, the
// copy button and the system clipboard, link clicks, the outline and find in page.
import { cpSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeHome, repoRoot, startDriver } from './lib/environment.mjs';
import { registerRecordingBrowser } from './lib/handlers.mjs';

const home = makeHome();
cpSync(path.join(repoRoot, 'ui/tests/fixtures'), home.docs, { recursive: true });
const browser = registerRecordingBrowser(home);
let driver;
let session;

// The document is whole and the start sequence is over: nothing is loading, and the code block
// in front is the one seen at the previous look (a view replaced during the start sequence,
// as restored tabs and the launch file open, would leave stale nodes behind).
function documentSettled() {
  const block = document.querySelector('.reader-view--front .markdown-reader .md-code-block');
  if (
    !block ||
    performance.getEntriesByName('lorvane:document-mounted').length === 0 ||
    document.querySelector('.reader-loading, .reader-opening') !== null
  )
    return false;
  if (window.lorvaneSettledBlock === block) return true;
  window.lorvaneSettledBlock = block;
  return false;
}

before(async () => {
  driver = await startDriver(home);
  session = await driver.launch([path.join(home.docs, 'features.md')]);
  await session.waitFor(documentSettled);
});
after(async () => {
  await session?.close();
  await driver?.stop();
  home.remove();
});

describe('images', () => {
  it('loads images beside the document, with spaces and Chinese in the path, and breaks a missing one', async () => {
    const states = await session.waitFor(() => {
      const images = [...document.querySelectorAll('.reader-view--front .markdown-reader img')];
      if (images.length < 3 || images.some((img) => !img.complete)) return null;
      return images.map((img) => ({ alt: img.alt, width: img.naturalWidth, src: img.src }));
    });
    const byAlt = Object.fromEntries(states.map((s) => [s.alt, s]));
    assert.ok(byAlt['Sample picture'].width > 0, JSON.stringify(byAlt['Sample picture']));
    assert.ok(byAlt['示例图片'].width > 0, JSON.stringify(byAlt['示例图片']));
    assert.equal(byAlt['Missing picture'].width, 0);
    assert.match(byAlt['Sample picture'].src, /^asset:\/\/localhost\//);
  });
});

describe('images of a document opened by a relative path', () => {
  it('load from the folder beside it, read against the working directory', async () => {
    const relative = path.relative(process.cwd(), path.join(home.docs, 'features.md'));
    assert.ok(!path.isAbsolute(relative));
    // The driver holds one session at a time.
    await session.close();
    const other = await driver.launch([relative]);
    try {
      const width = await other.waitFor(() => {
        const img = document.querySelector('.reader-view--front .markdown-reader img[alt="Sample picture"]');
        return img && img.complete ? img.naturalWidth || -1 : null;
      });
      assert.ok(width > 0, `natural width ${width}`);
    } finally {
      await other.close();
      session = await driver.launch([path.join(home.docs, 'features.md')]);
      await session.waitFor(documentSettled);
    }
  });
});

describe('code blocks', () => {
  it('puts the code on the system clipboard', async () => {
    await session.click('.reader-view--front .md-code-block .md-code-copy');
    await session.waitFor(() =>
      document.querySelector('.reader-view--front .md-code-block .md-code-copy').getAttribute('aria-label') === '已复制',
    );
    const clipboard = execFileSync('xclip', ['-o', '-selection', 'clipboard'], {
      env: { ...process.env },
    }).toString();
    assert.equal(
      clipboard,
      'def greet(name):\n    return f"hello {name}"\nprint(greet("reader"))',
    );
  });
});

describe('link clicks', () => {
  it('hands https links to the default handler and stays on the page', async () => {
    const before = await session.url();
    await session.click('.reader-view--front .md-html-block a[href="https://example.com"]');
    await session.waitFor(async () => true);
    for (let i = 0; i < 50 && !browser.opened().includes('https://example.com'); i++) await sleep(100);
    assert.ok(browser.opened().includes('https://example.com'), browser.opened().join(','));
    assert.equal(await session.url(), before);
  });

  it('keeps a link to a missing Markdown file in the reader, with the read error shown', async () => {
    const before = await session.url();
    const opened = browser.opened().length;
    await session.click('.reader-view--front .md-html-block a[href="other.md"]');
    await session.waitFor(() => (document.querySelector('.error')?.textContent ?? '') !== '');
    assert.equal(await session.url(), before);
    assert.equal(browser.opened().length, opened);
    assert.ok(await session.execute(() => document.querySelector('.reader-view--front .markdown-reader') !== null));
  });
});

describe('outline', () => {
  it('marks the heading in view while scrolling and jumps on click', async () => {
    const active = () => document.querySelector('.toc-link--active')?.getAttribute('data-toc-id');
    await session.execute(() => {
      const scroller = document.querySelector('.reader-scroll');
      scroller.scrollTop = document.querySelector('.reader-view--front #code').offsetTop - 10;
    });
    await session.waitFor(() => document.querySelector('.toc-link--active')?.getAttribute('data-toc-id') === 'code');

    await session.execute(() => {
      const scroller = document.querySelector('.reader-scroll');
      scroller.scrollTop = scroller.scrollHeight;
    });
    const last = await session.execute(() => {
      const links = document.querySelectorAll('.toc-link');
      return links[links.length - 1].getAttribute('data-toc-id');
    });
    await session.waitFor((id) => document.querySelector('.toc-link--active')?.getAttribute('data-toc-id') === id, 5000, last);

    await session.click('.toc-link[data-toc-id="pictures"]');
    await session.waitFor(() => {
      const scroller = document.querySelector('.reader-scroll');
      const top = document.querySelector('.reader-view--front #pictures').getBoundingClientRect().top;
      const edge = scroller.getBoundingClientRect().top;
      return Math.abs(top - edge - 56) < 8;
    });
    assert.equal(await session.execute(active), 'pictures');
  });
});

describe('find', () => {
  it('selects the next match as it is typed, moves on and wraps', async () => {
    await session.click('.rail-btn[title="查找"]');
    await session.waitFor(() => document.activeElement?.classList.contains('find-bar-input'));
    await session.sendKeys('.find-bar-input', 'Intro');
    // Which match is selected: count matches of the query in the text before the selection.
    const matchIndex = () => {
      const selection = window.getSelection();
      if (!selection.rangeCount || selection.toString().toLowerCase() !== 'intro') return null;
      const range = document.createRange();
      range.setStart(document.body, 0);
      range.setEnd(selection.anchorNode, selection.anchorOffset);
      // 1-based, so the first match is truthy for waitFor.
      return (range.toString().toLowerCase().match(/intro/g) ?? []).length + 1;
    };
    const total = await session.execute(
      () => (document.body.innerText.toLowerCase().match(/intro/g) ?? []).length,
    );
    assert.ok(total >= 3, `${total} matches`);
    const seen = [await session.waitFor(matchIndex)];
    for (let i = 0; i < total; i++) {
      await session.click('.find-bar-next');
      seen.push(await session.waitFor(matchIndex));
    }
    for (let i = 1; i < total; i++) assert.ok(seen[i] > seen[i - 1], `moves forward: ${seen}`);
    assert.equal(seen[total], seen[0], `wraps around: ${seen}`);

    // Enter in the field steps the same way, and wrapping never stops in the field itself
    // (which holds the query too): every step selects a match in the page.
    const byEnter = [];
    for (let i = 0; i <= total; i++) {
      await session.sendKeys('.find-bar-input', '\uE007');
      byEnter.push(await session.waitFor(matchIndex, 5000));
    }
    assert.equal(new Set(byEnter).size, total, `every match, once per round: ${byEnter}`);
    assert.equal(await session.execute(() => document.querySelector('.find-bar-input').value), 'Intro');
  });
});
