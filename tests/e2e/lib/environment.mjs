// A private home for each test file: the program's storage, the desktop's default handlers
// and the documents all live in a temporary folder.
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Driver } from './webdriver.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../../..');
export const binary =
  process.env.LORVANE_BINARY ?? path.join(repoRoot, 'build/release/src/lorvane');

export function makeHome(prefix = 'lorvane-e2e-') {
  const home = mkdtempSync(path.join(tmpdir(), prefix));
  for (const dir of ['data', 'cache', 'config', 'docs', 'runtime']) {
    mkdirSync(path.join(home, dir), { recursive: true, mode: 0o700 });
  }
  return {
    home,
    docs: path.join(home, 'docs'),
    env: {
      PATH: process.env.PATH,
      DISPLAY: process.env.DISPLAY,
      DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
      HOME: home,
      XDG_DATA_HOME: path.join(home, 'data'),
      XDG_CACHE_HOME: path.join(home, 'cache'),
      XDG_CONFIG_HOME: path.join(home, 'config'),
      XDG_RUNTIME_DIR: path.join(home, 'runtime'),
      LANG: 'C.UTF-8',
      LORVANE_AUTOMATION: '1',
      // The accessibility bus one program starts outlives its test's home; later programs on
      // the same display would try to reach it through the root window's bus address.
      NO_AT_BRIDGE: '1',
      GTK_A11Y: 'none',
    },
    write(relative, content) {
      const file = path.join(home, 'docs', relative);
      mkdirSync(path.dirname(file), { recursive: true });
      writeFileSync(file, content);
      return file;
    },
    remove() {
      // A program that is still shutting down may write its shader cache for a moment longer;
      // a leftover temporary folder is not a test failure.
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
      } catch {
        // left for the system's temporary-file cleanup
      }
    },
  };
}

/**
 * A home and a driver shared by the tests of one file, started before them and removed
 * after them. `launch(args)` opens the program; `withProgram(args, body)` also closes it.
 */
export function programFixture(before, after) {
  const fixture = { home: makeHome(), driver: null };
  before(async () => {
    fixture.driver = await startDriver(fixture.home);
  });
  after(async () => {
    await fixture.driver?.stop();
    fixture.home.remove();
  });
  fixture.launch = (args = []) => fixture.driver.launch(args);
  fixture.withProgram = async (args, body) => {
    const session = await fixture.driver.launch(args);
    try {
      await body(session);
    } finally {
      await session.close();
    }
  };
  return fixture;
}

/** Starts WebKitWebDriver for one home; `launch(args)` opens the program in it. */
export async function startDriver(home) {
  const driver = await Driver.start(home.env);
  return {
    driver,
    launch: (args = [], options = {}) => driver.launch(binary, args, options),
    stop: () => driver.stop(),
  };
}
