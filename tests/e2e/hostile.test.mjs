// A hostile document renders inert in the real window: nothing in it runs script, moves the
// window's page elsewhere or reaches a host command, even when every element is hovered and
// every link, area and button is clicked.
import { cpSync, existsSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import assert from 'node:assert/strict';
import { after, before, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeHome, repoRoot, startDriver } from './lib/environment.mjs';
import { registerRecordingBrowser } from './lib/handlers.mjs';

const home = makeHome();
cpSync(path.join(repoRoot, 'ui/tests/fixtures'), home.docs, { recursive: true });
const browser = registerRecordingBrowser(home);
let driver;
let server;
let outsideRequests = 0;

before(async () => {
  server = http.createServer((req, res) => {
    outsideRequests++;
    res.end('');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  driver = await startDriver(home);
});
after(async () => {
  await driver?.stop();
  server.close();
  home.remove();
});

const canary = () => ({
  hostile: window.__lorvaneHostile ?? null,
  url: location.href,
  title: document.title,
  reader: document.querySelector('.reader-view--front .markdown-reader') !== null,
});

it('stays inert under hovering and clicking everything', async () => {
  const session = await driver.launch([path.join(home.docs, 'hostile.md')]);
  try {
    await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader .md-html-block') !== null);
    const start = await session.execute(canary);
    assert.equal(start.hostile, null);

    const count = await session.execute(() => {
      const all = [...document.querySelectorAll('.reader-view--front .markdown-reader *')];
      all.forEach((el, i) => el.setAttribute('data-e2e-index', String(i)));
      return all.length;
    });
    assert.ok(count > 20, `${count} rendered elements`);

    for (let i = 0; i < count; i++) {
      const selector = `[data-e2e-index="${i}"]`;
      let element;
      try {
        element = await session.find(selector);
        await session.cmd('POST', '/actions', {
          actions: [
            {
              type: 'pointer',
              id: 'mouse',
              parameters: { pointerType: 'mouse' },
              actions: [{ type: 'pointerMove', duration: 0, origin: { 'element-6066-11e4-a52e-4f735466cecb': element }, x: 0, y: 0 }],
            },
          ],
        });
      } catch {
        // Elements without a box (hidden, empty) cannot be hovered.
      }
    }

    const clickable = await session.execute(() =>
      [...document.querySelectorAll('.reader-view--front .markdown-reader a, .reader-view--front .markdown-reader area, .reader-view--front .markdown-reader button, .reader-view--front .markdown-reader input, .reader-view--front .markdown-reader summary')].map(
        (el) => el.getAttribute('data-e2e-index'),
      ),
    );
    for (const index of clickable) {
      try {
        await session.click(`[data-e2e-index="${index}"]`);
      } catch {
        // Not interactable (no box): nothing a user could click either.
      }
      await sleep(150);
      const now = await session.execute(canary);
      assert.deepEqual(now, start, `after clicking element ${index}`);
    }
    // Give anything delayed (refresh, timers) its chance.
    await sleep(1500);
    assert.deepEqual(await session.execute(canary), start);
    assert.equal(outsideRequests, 0);
    assert.ok(!existsSync(path.join(home.home, 'pwned')));
    // Only the area link to a web address may reach the default browser, as a click on a
    // web link does; nothing else was opened.
    assert.deepEqual(
      browser.opened().filter((url) => url !== 'https://example.com/area'),
      [],
    );
  } finally {
    await session.close();
  }
});

it('keeps the reader usable: content cannot cover the page or hide it', async () => {
  const session = await driver.launch([path.join(home.docs, 'hostile.md')]);
  try {
    await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader .md-html-block') !== null);
    const hit = await session.execute(() => {
      const bar = document.querySelector('.titlebar-drag').getBoundingClientRect();
      const top = document.elementFromPoint(bar.left + 10, bar.top + bar.height / 2);
      return {
        barVisible: bar.height > 0,
        hitsTitleBar: top?.closest('[data-drag-region]') !== null,
        bodyDisplay: getComputedStyle(document.body).display,
      };
    });
    assert.deepEqual(hit, { barVisible: true, hitsTitleBar: true, bodyDisplay: 'block' });
  } finally {
    await session.close();
  }
});
