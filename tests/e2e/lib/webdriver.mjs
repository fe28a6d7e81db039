// A small W3C WebDriver client for WebKitWebDriver, enough to drive the real program.
import { spawn } from 'node:child_process';
import net from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecb';

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function request(base, method, path, body, timeoutMs = 30000) {
  const response = await fetch(base + path, {
    method,
    headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const json = await response.json();
  if (!response.ok) {
    const err = new Error(`${method} ${path}: ${json.value?.error}: ${json.value?.message}`);
    err.webdriver = json.value;
    throw err;
  }
  return json.value;
}

/** One WebKitWebDriver process; each session starts the program once. */
export class Driver {
  static async start(env) {
    const port = await freePort();
    const process = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let log = '';
    process.stdout.on('data', (d) => (log += d));
    process.stderr.on('data', (d) => (log += d));
    const base = `http://127.0.0.1:${port}`;
    for (let i = 0; i < 100; i++) {
      try {
        await request(base, 'GET', '/status', undefined, 1000);
        return new Driver(process, base, () => log);
      } catch {
        await sleep(100);
      }
    }
    process.kill();
    throw new Error(`WebKitWebDriver did not start: ${log}`);
  }

  constructor(process, base, log) {
    this.process = process;
    this.base = base;
    this.log = log;
  }

  /** Starts the program with `args`; returns a session once its page is ready. */
  async launch(binary, args = [], { sessionTimeoutMs = 60000 } = {}) {
    const value = await request(
      this.base,
      'POST',
      '/session',
      {
        capabilities: {
          alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } },
        },
      },
      // Without automation allowed, session creation would hang: give up in time.
      sessionTimeoutMs,
    );
    const session = new Session(this.base, value.sessionId);
    await session.waitFor(() => document.readyState === 'complete' && !!document.querySelector('#app > *'));
    return session;
  }

  async stop() {
    if (this.process.exitCode !== null || this.process.signalCode !== null) return;
    const exited = new Promise((resolve) => this.process.once('exit', resolve));
    this.process.kill('SIGTERM');
    // A driver still waiting on a session it cannot create ignores a polite request.
    const timer = setTimeout(() => this.process.kill('SIGKILL'), 3000);
    await exited;
    clearTimeout(timer);
  }
}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  cmd(method, path, body, timeoutMs) {
    return request(this.base, method, `/session/${this.id}${path}`, body, timeoutMs);
  }

  /** Runs `fn` (a function or a function body string) in the page and returns its value. */
  execute(fn, ...args) {
    const script = typeof fn === 'function' ? `return (${fn}).apply(null, arguments);` : fn;
    return this.cmd('POST', '/execute/sync', { script, args });
  }

  /** Runs an async function in the page; resolves with what its promise settles to. */
  executeAsync(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve((${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error && error.message !== undefined ? error.message : error) }));`;
    return this.cmd('POST', '/execute/async', { script, args });
  }

  /** Polls a page predicate until it holds (or throws after `timeoutMs`). */
  async waitFor(predicate, timeoutMs = 15000, ...args) {
    const deadline = Date.now() + timeoutMs;
    let last;
    while (Date.now() < deadline) {
      try {
        last = await this.execute(predicate, ...args);
        if (last) return last;
      } catch (error) {
        last = error;
      }
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${predicate}: ${last}`);
  }

  url() {
    return this.cmd('GET', '/url');
  }

  navigate(url) {
    return this.cmd('POST', '/url', { url }, 5000);
  }

  async find(css) {
    const value = await this.cmd('POST', '/element', { using: 'css selector', value: css });
    return value[ELEMENT_KEY] ?? value.ELEMENT ?? Object.values(value)[0];
  }

  async click(css) {
    const element = await this.find(css);
    return this.cmd('POST', `/element/${element}/click`, {});
  }

  async sendKeys(css, text) {
    const element = await this.find(css);
    return this.cmd('POST', `/element/${element}/value`, { text });
  }

  async close() {
    try {
      await this.cmd('DELETE', '', undefined, 15000);
    } catch {
      // The program may already be gone.
    }
  }
}
