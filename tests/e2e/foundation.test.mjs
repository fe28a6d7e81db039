// The program as a whole: launch files, decoding, the window operations the page may use,
// and the wall between the channel and anything that is not the embedded page.
import { execFileSync, spawnSync } from 'node:child_process';
import http from 'node:http';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { binary, programFixture } from './lib/environment.mjs';
import { Driver } from './lib/webdriver.mjs';

const { home, withProgram } = programFixture(before, after);

const pageText = () => document.body.innerText;

describe('launch file', () => {
  it('shows a GBK-encoded document decoded', async () => {
    const text = '# 中文标题\n\n简体中文的段落，含有标点。第二句。\n';
    const gbk = execFileSync('iconv', ['-f', 'UTF-8', '-t', 'GBK'], { input: text });
    const file = home.write('gbk.md', gbk);
    await withProgram([file], async (session) => {
      await session.waitFor(() => document.body.innerText.includes('简体中文的段落'));
      assert.match(await session.execute(pageText), /中文标题/);
      assert.doesNotMatch(await session.execute(pageText), /\uFFFD/);
    });
  });

  it('reports a missing file with the path as given', async () => {
    const missing = 'no/such/dir/缺失.md';
    await withProgram([missing], async (session) => {
      const shown = await session.waitFor(
        () => document.querySelector('.error')?.textContent ?? '',
      );
      assert.equal(shown.trim(), `不是有效文件: ${missing}`);
    });
  });

  it('opens the first Markdown argument only', async () => {
    home.write('a.txt', 'plain text file');
    const b = home.write('b.MD', '# 文件乙\n');
    const c = home.write('c.md', '# 文件丙\n');
    await withProgram([home.docs + '/a.txt', b, c], async (session) => {
      await session.waitFor(() => document.body.innerText.includes('文件乙'));
      assert.doesNotMatch(await session.execute(pageText), /文件丙|plain text file/);
    });
  });
});

describe('window operations', () => {
  it('refuses operations outside the permission table and performs permitted ones', async () => {
    await withProgram([], async (session) => {
      const call = (op, args) =>
        session.executeAsync(
          (o, a) => window.webkit.messageHandlers.lorvane.postMessage({ kind: 'shell', op: o, args: a }),
          op,
          args ?? {},
        );
      const moved = await call('window.set_position', { x: 10, y: 10 });
      assert.equal(moved.ok, false);
      assert.match(moved.error, /不允许的调用: window\.set_position/);

      assert.equal((await call('window.toggle_maximize')).ok, true);
      await session.waitFor(async () => true);
      let maximized = false;
      for (let i = 0; i < 50 && !maximized; i++) {
        maximized = (await call('window.is_maximized')).value;
        if (!maximized) await new Promise((r) => setTimeout(r, 100));
      }
      assert.equal(maximized, true, 'the window maximises');

      assert.equal((await call('window.minimize')).ok, true);
      let minimized = false;
      for (let i = 0; i < 50 && !minimized; i++) {
        minimized = (await call('window.is_minimized')).value;
        if (!minimized) await new Promise((r) => setTimeout(r, 100));
      }
      assert.equal(minimized, true, 'the window minimises');
    });
  });
});

describe('only the embedded page reaches the host', () => {
  let server;
  let requests = 0;
  let origin;
  before(async () => {
    server = http.createServer((req, res) => {
      requests++;
      res.setHeader('Content-Type', 'text/html');
      res.end('<!doctype html><title>outside</title><p>outside page</p>');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
  });
  after(() => server.close());

  it('keeps the main frame on the embedded page whatever asks it to leave', async () => {
    await withProgram([], async (session) => {
      const start = await session.url();
      assert.match(start, /^lorvane:\/\/localhost\//);
      try {
        await session.navigate(`${origin}/webdriver`);
      } catch {
        // Refusing the navigation may make the driver report a failed load.
      }
      await session.execute((o) => {
        location.href = `${o}/script`;
      }, origin);
      await session.execute(() => {
        location.href = 'about:blank';
      });
      await session.execute((o) => {
        window.open(`${o}/popup`);
      }, origin);
      await session.execute((o) => {
        const form = document.createElement('form');
        form.action = `${o}/form`;
        form.method = 'get';
        document.body.append(form);
        form.submit();
      }, origin);
      await new Promise((r) => setTimeout(r, 1500));
      assert.match(await session.url(), /^lorvane:\/\/localhost\//);
      assert.equal(await session.execute(() => document.title), 'Lorvane');
      assert.equal(requests, 0, 'no outside page was fetched');
    });
  });

  it('does not let framed or injected content from another origin answer', async () => {
    await withProgram([], async (session) => {
      const framed = await session.executeAsync(
        (o) =>
          new Promise((resolve) => {
            const frame = document.createElement('iframe');
            frame.src = `${o}/frame`;
            frame.onload = () => resolve('loaded');
            frame.onerror = () => resolve('blocked');
            document.body.append(frame);
            setTimeout(() => resolve('blocked'), 1500);
          }),
        origin,
      );
      assert.ok(framed.ok);
      assert.equal(requests, 0, 'the frame never reached the outside server');
    });
  });
});

describe('automation switch', () => {
  it('refuses to be driven without LORVANE_AUTOMATION=1', async () => {
    const { LORVANE_AUTOMATION, ...plain } = home.env;
    const marker = home.write(`automation-off-${process.pid}.md`, '# 无自动化\n');
    const driver = await Driver.start(plain);
    try {
      await assert.rejects(driver.launch(binary, [marker], { sessionTimeoutMs: 8000 }));
    } finally {
      await driver.stop();
      // The program the driver started keeps its window; end it here.
      spawnSync('pkill', ['-f', marker]);
    }
  });
});
