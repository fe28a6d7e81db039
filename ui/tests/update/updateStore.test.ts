// The update flow against a stand-in updater: the start-up check, the manual check, a
// dismissed version, download progress and failures, and install.
import { recordingSink } from '../errors/recordingSink';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { watch } from 'vue';
import type { UpdaterDownloadEvent } from '@/ipc/events';
import { STORAGE_KEYS } from '@/storage/persisted';
import { ABOUT_INFO } from '@/update/aboutInfo';
import type { UpdateHandle, UpdaterPlatform } from '@/update/updater';
import { createUpdateStore, STARTUP_CHECK_DELAY_MS } from '@/update/updateStore';

type EventWithoutHandle = UpdaterDownloadEvent extends infer E
  ? E extends unknown
    ? Omit<E, 'handle'>
    : never
  : never;

interface Server {
  offer: { version: string; notes: string } | null;
  fail: string | null;
  events: EventWithoutHandle[];
  downloadFails: string | null;
  installFails: string | null;
  closed: string[];
  installed: string[];
  checks: number;
}

function fakeUpdater(server: Server): UpdaterPlatform {
  return {
    async check() {
      server.checks += 1;
      if (server.fail) throw new Error(server.fail);
      if (!server.offer) return null;
      const { version, notes } = server.offer;
      const handle: UpdateHandle = {
        version,
        body: notes,
        async download(onEvent) {
          for (const event of server.events) onEvent({ handle: 1, ...event } as UpdaterDownloadEvent);
          if (server.downloadFails) throw new Error(server.downloadFails);
        },
        async install() {
          if (server.installFails) throw new Error(server.installFails);
          server.installed.push(version);
        },
        async close() {
          server.closed.push(version);
        },
      };
      return handle;
    },
  };
}

let server: Server;
let errors: string[];

function makeStore(isDesktop = true) {
  return createUpdateStore({
    updater: fakeUpdater(server),
    isDesktop: () => isDesktop,
    errors: recordingSink((message) => errors.push(message)),
  });
}

beforeEach(() => {
  localStorage.clear();
  server = {
    offer: null,
    fail: null,
    events: [],
    downloadFails: null,
    installFails: null,
    closed: [],
    installed: [],
    checks: 0,
  };
  errors = [];
});
afterEach(() => vi.useRealTimers());

describe('the start-up check', () => {
  it('runs once, five seconds after start, and marks the rail only for an offer', async () => {
    vi.useFakeTimers();
    server.offer = { version: '0.2.0', notes: 'a\r\n\r\nb' };
    const updates = makeStore();
    updates.scheduleStartupUpdateCheck();
    updates.scheduleStartupUpdateCheck();
    await vi.advanceTimersByTimeAsync(STARTUP_CHECK_DELAY_MS - 1);
    expect(server.checks).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(server.checks).toBe(1);
    expect(updates.updateInfo.value).toEqual({ version: '0.2.0', notes: ['a', 'b'] });
    expect(updates.aboutTooltip.value).toBe('有新版本 v0.2.0，点击查看');
    expect(localStorage.getItem(STORAGE_KEYS.lastUpdateCheckAt)).toMatch(/^\d+$/);
  });

  it.each([
    ['up to date', null, null, null],
    ['dismissed', { version: '0.2.0', notes: '' }, '0.2.0', null],
    ['failing', null, null, 'network down'],
  ])('stays quiet when %s', async (_name, offer, dismissed, fail) => {
    vi.useFakeTimers();
    server.offer = offer;
    server.fail = fail;
    if (dismissed) localStorage.setItem(STORAGE_KEYS.dismissedUpdateVersion, dismissed);
    const updates = makeStore();
    updates.scheduleStartupUpdateCheck();
    await vi.advanceTimersByTimeAsync(STARTUP_CHECK_DELAY_MS);
    expect(server.checks).toBe(1);
    expect(updates.updateAvailable.value).toBe(false);
    expect(updates.checkFeedback.value).toBe('');
    expect(errors).toEqual([]);
  });

  it('announces a version other than the dismissed one', async () => {
    vi.useFakeTimers();
    server.offer = { version: '0.2.1', notes: '' };
    localStorage.setItem(STORAGE_KEYS.dismissedUpdateVersion, '0.2.0');
    const updates = makeStore();
    updates.scheduleStartupUpdateCheck();
    await vi.advanceTimersByTimeAsync(STARTUP_CHECK_DELAY_MS);
    expect(updates.updateInfo.value?.version).toBe('0.2.1');
  });

  it('is cancelled by the returned function and never scheduled outside the shell', async () => {
    vi.useFakeTimers();
    server.offer = { version: '0.2.0', notes: '' };
    const cancelled = makeStore();
    cancelled.scheduleStartupUpdateCheck()();
    makeStore(false).scheduleStartupUpdateCheck();
    await vi.advanceTimersByTimeAsync(STARTUP_CHECK_DELAY_MS * 2);
    expect(server.checks).toBe(0);
  });
});

describe('a start-up check that ends after a manual one', () => {
  it('neither replaces the newer result nor closes the handle a download is using', async () => {
    vi.useFakeTimers();
    const closed: string[] = [];
    let finishStartup: (() => void) | null = null;
    let downloads = 0;
    const handleOf = (version: string): UpdateHandle => ({
      version,
      body: '',
      async download() {
        downloads += 1;
        if (closed.includes(version)) throw new Error('该更新已失效');
      },
      async install() {},
      async close() {
        closed.push(version);
      },
    });
    let calls = 0;
    const updates = createUpdateStore({
      updater: {
        check() {
          calls += 1;
          // The first (start-up) check hangs until released; the manual one answers at once.
          if (calls === 1)
            return new Promise((resolve) => (finishStartup = () => resolve(handleOf('0.2.0'))));
          return Promise.resolve(handleOf('0.3.0'));
        },
      },
      isDesktop: () => true,
      errors: recordingSink((message) => errors.push(message)),
    });
    updates.scheduleStartupUpdateCheck();
    await vi.advanceTimersByTimeAsync(STARTUP_CHECK_DELAY_MS);
    await updates.manualCheck();
    expect(updates.updateInfo.value?.version).toBe('0.3.0');
    const download = updates.startDownload();
    finishStartup!();
    await download;
    await vi.advanceTimersByTimeAsync(0);
    expect(updates.updateInfo.value?.version).toBe('0.3.0');
    expect(closed).toEqual(['0.2.0']);
    expect(errors).toEqual([]);
    expect(downloads).toBe(1);
    expect(updates.restartOpen.value).toBe(true);
  });
});

describe('the manual check', () => {
  it('says the current version when nothing is newer, and clears a shown update', async () => {
    const updates = makeStore();
    updates.updateInfo.value = { version: '0.2.0', notes: [] };
    await updates.manualCheck();
    expect(updates.checkFeedback.value).toBe(`当前已是最新版本（v${ABOUT_INFO.version}）。`);
    expect(updates.updateInfo.value).toBeNull();
    expect(updates.checking.value).toBe(false);
  });

  it('offers a dismissed version again', async () => {
    server.offer = { version: '0.2.0', notes: '' };
    localStorage.setItem(STORAGE_KEYS.dismissedUpdateVersion, '0.2.0');
    const updates = makeStore();
    await updates.manualCheck();
    expect(updates.checkFeedback.value).toBe('发现新版本 v0.2.0。');
    expect(updates.updateInfo.value?.version).toBe('0.2.0');
  });

  it('shows a failure as feedback and keeps the update it showed', async () => {
    const updates = makeStore();
    updates.updateInfo.value = { version: '0.2.0', notes: [] };
    server.fail = '更新清单不是有效的 JSON';
    await updates.manualCheck();
    expect(updates.checkFeedback.value).toBe('检查更新失败：更新清单不是有效的 JSON');
    expect(updates.updateInfo.value?.version).toBe('0.2.0');
  });

  it('closes the previous handle once a later check replaces it', async () => {
    server.offer = { version: '0.2.0', notes: '' };
    const updates = makeStore();
    await updates.checkForUpdate({ ignoreDismiss: true });
    await updates.checkForUpdate({ ignoreDismiss: true });
    expect(server.closed).toEqual(['0.2.0']);
  });
});

describe('download, install and dismissal', () => {
  it('follows the percentages, then offers the restart and keeps the label after later', async () => {
    server.offer = { version: '0.2.0', notes: '' };
    const updates = makeStore();
    await updates.manualCheck();
    server.events = [
      { event: 'started', contentLength: 300 },
      { event: 'progress', chunkLength: 100 },
      { event: 'progress', chunkLength: 200 },
      { event: 'finished' },
    ];
    const seen: (number | null)[] = [];
    const labels: string[] = [];
    watch(updates.updateDownloadPercent, (value) => seen.push(value), { flush: 'sync' });
    watch(updates.updateActivity, (label) => labels.push(label), { flush: 'sync' });
    await updates.startDownload();
    expect(seen).toEqual([0, 33, 100]);
    expect(labels).toEqual([
      '正在下载更新…',
      '正在下载更新 0%',
      '正在下载更新 33%',
      '正在下载更新 100%',
      'v0.2.0 已下载，待安装',
    ]);
    expect(updates.restartOpen.value).toBe(true);
    updates.restartOpen.value = false;
    expect(updates.updateActivity.value).toBe('v0.2.0 已下载，待安装');
    await updates.installNow();
    expect(server.installed).toEqual(['0.2.0']);
  });

  it('reports a failed download in the error line and clears the download state', async () => {
    server.offer = { version: '0.2.0', notes: '' };
    server.downloadFails = '安装包签名校验失败：内容与签名不符';
    const updates = makeStore();
    await updates.manualCheck();
    await updates.startDownload();
    expect(errors).toEqual(['下载失败：安装包签名校验失败：内容与签名不符']);
    expect(updates.updateDownloading.value).toBe(false);
    expect(updates.updateDownloaded.value).toBe(false);
    expect(updates.restartOpen.value).toBe(false);
    expect(updates.updateActivity.value).toBe('');
  });

  it('has nothing to download or install without an update', async () => {
    const updates = makeStore();
    expect(await updates.downloadPendingUpdate()).toEqual({
      ok: false,
      message: '没有可下载的更新，请先检查更新。',
    });
    await updates.installNow();
    expect(errors).toEqual(['安装更新失败：没有已下载的更新']);
  });

  it('reports a failed install and leaves the restart dialog open', async () => {
    server.offer = { version: '0.2.0', notes: '' };
    server.installFails = '安装程序未成功完成（退出状态 1）';
    const updates = makeStore();
    await updates.manualCheck();
    await updates.startDownload();
    await updates.installNow();
    expect(errors).toEqual(['安装更新失败：安装程序未成功完成（退出状态 1）']);
    expect(updates.restartOpen.value).toBe(true);
  });

  it('stores a dismissed version and forgets the update', async () => {
    server.offer = { version: '0.2.0', notes: '' };
    const updates = makeStore();
    await updates.manualCheck();
    updates.dismissShown();
    expect(localStorage.getItem(STORAGE_KEYS.dismissedUpdateVersion)).toBe('0.2.0');
    expect(updates.updateInfo.value).toBeNull();
    expect(updates.updateAvailable.value).toBe(false);
    expect(server.closed).toEqual(['0.2.0']);
  });
});
