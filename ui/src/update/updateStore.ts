// The update flow's state, one for the page: the pending update from the last check, the
// download's progress, and what the root shows of it (the update info, the About dialog, a
// manual check and its feedback, the restart dialog). Plain state and operations; App wires
// them to the rail, the status bar and the two dialogs.
import type { ErrorSink } from '@/errors/errorSink';
import { computed, ref, shallowRef, type InjectionKey } from 'vue';
import { readText, STORAGE_KEYS, writeText } from '@/storage/persisted';
import { ABOUT_INFO } from './aboutInfo';
import { shellUpdater, type UpdateHandle, type UpdaterPlatform } from './updater';
import { UPDATE_MESSAGES as M } from './updateMessages';
import {
  aboutTooltipText,
  errorMessage,
  notesLines,
  progressAfterChunk,
  startedProgress,
  updateActivityText,
  updateFeedbackText,
  type DownloadProgress,
  type UpdateCheckResult,
  type UpdateInfo,
} from './updateText';

export const STARTUP_CHECK_DELAY_MS = 5000;
const CHECK_INTERVAL_MS = 6 * 60 * 60 * 1000;

export interface CheckOptions {
  force?: boolean;
  ignoreDismiss?: boolean;
}

export interface UpdateStoreOptions {
  updater?: UpdaterPlatform;
  isDesktop: () => boolean;
  errors: ErrorSink;
  now?: () => number;
}

export function readDismissedVersion(): string | null {
  return readText(STORAGE_KEYS.dismissedUpdateVersion);
}

export function createUpdateStore(options: UpdateStoreOptions) {
  const updater = options.updater ?? shellUpdater;
  const now = options.now ?? Date.now;
  const currentVersion = ABOUT_INFO.version;

  // Shared update state.
  let pendingUpdate: UpdateHandle | null = null;
  let pendingInfo: UpdateInfo | null = null;
  const updateDownloadPercent = ref<number | null>(null);
  const updateDownloading = ref(false);
  const updateDownloaded = ref(false);

  // What the root shows.
  const updateInfo = shallowRef<UpdateInfo | null>(null);
  const aboutOpen = ref(false);
  const checking = ref(false);
  const checkFeedback = ref('');
  const restartOpen = ref(false);

  const updateAvailable = computed(() => updateInfo.value !== null);
  const aboutTooltip = computed(() => aboutTooltipText(updateInfo.value));
  const updateActivity = computed(() =>
    updateActivityText({
      downloading: updateDownloading.value,
      percent: updateDownloadPercent.value,
      downloaded: updateDownloaded.value,
      info: updateInfo.value,
    }),
  );

  function dropPending(): void {
    const handle = pendingUpdate;
    pendingUpdate = null;
    pendingInfo = null;
    // Background work: a handle nothing uses any more is released as far as the shell can.
    if (handle) void handle.close().catch(() => {});
  }

  function infoOf(handle: UpdateHandle): UpdateInfo {
    return { version: handle.version, notes: notesLines(handle.body) };
  }

  function lastCheckAt(): number | null {
    const stored = readText(STORAGE_KEYS.lastUpdateCheckAt);
    if (stored === null || !/^\d+$/.test(stored)) return null;
    const value = Number(stored);
    return Number.isFinite(value) ? value : null;
  }

  // Each check's number; only the latest started may change what is pending. A slower check
  // that ends after a newer one started closes only the handle it opened itself.
  let latestCheck = 0;

  async function runCheck(check: CheckOptions): Promise<{ result: UpdateCheckResult; latest: boolean }> {
    const { force = true, ignoreDismiss = false } = check;
    if (!force) {
      const last = lastCheckAt();
      if (last !== null && now() - last < CHECK_INTERVAL_MS) {
        const result: UpdateCheckResult = pendingInfo
          ? { status: 'available', info: pendingInfo }
          : { status: 'upToDate', remoteVersion: currentVersion };
        return { result, latest: true };
      }
    }
    const mine = ++latestCheck;
    const isLatest = () => mine === latestCheck;
    try {
      const handle = await updater.check();
      writeText(STORAGE_KEYS.lastUpdateCheckAt, String(now()));
      if (!handle) {
        if (isLatest()) dropPending();
        return { result: { status: 'upToDate', remoteVersion: currentVersion }, latest: isLatest() };
      }
      const info = infoOf(handle);
      if (!isLatest()) {
        void handle.close().catch(() => {});
        return { result: { status: 'available', info }, latest: false };
      }
      if (!ignoreDismiss && readDismissedVersion() === info.version) {
        void handle.close().catch(() => {});
        dropPending();
        return { result: { status: 'dismissed', info }, latest: true };
      }
      dropPending();
      pendingUpdate = handle;
      pendingInfo = info;
      return { result: { status: 'available', info }, latest: true };
    } catch (reason) {
      if (isLatest()) dropPending();
      return {
        result: { status: 'error', message: M.checkFailed + errorMessage(reason) },
        latest: isLatest(),
      };
    }
  }

  async function checkForUpdate(check: CheckOptions = {}): Promise<UpdateCheckResult> {
    return (await runCheck(check)).result;
  }

  let startupScheduled = false;
  function scheduleStartupUpdateCheck(onResult?: (result: UpdateCheckResult) => void): () => void {
    if (startupScheduled || !options.isDesktop()) return () => {};
    startupScheduled = true;
    let timer: ReturnType<typeof setTimeout> | null = setTimeout(() => {
      timer = null;
      void runCheck({ force: true, ignoreDismiss: false }).then(({ result, latest }) => {
        // A check started since (the user's own) has the newer word.
        if (!latest) return;
        updateInfo.value = result.status === 'available' ? result.info : null;
        onResult?.(result);
      });
    }, STARTUP_CHECK_DELAY_MS);
    return () => {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    };
  }

  async function downloadPendingUpdate(): Promise<{ ok: true } | { ok: false; message: string }> {
    if (!pendingUpdate) {
      const result = await checkForUpdate({ force: true, ignoreDismiss: true });
      if (result.status !== 'available' || !pendingUpdate) return { ok: false, message: M.nothingToDownload };
    }
    if (updateDownloading.value) return { ok: false, message: M.alreadyDownloading };
    const handle: UpdateHandle = pendingUpdate;
    updateDownloading.value = true;
    updateDownloadPercent.value = null;
    updateDownloaded.value = false;
    let progress: DownloadProgress = startedProgress(null);
    try {
      await handle.download((event) => {
        if (event.event === 'started') progress = startedProgress(event.contentLength);
        else if (event.event === 'progress') progress = progressAfterChunk(progress, event.chunkLength);
        else progress = { ...progress, percent: 100 };
        updateDownloadPercent.value = progress.percent;
      });
      updateDownloaded.value = true;
      return { ok: true };
    } catch (reason) {
      return { ok: false, message: M.downloadFailed + errorMessage(reason) };
    } finally {
      updateDownloading.value = false;
    }
  }

  async function installPendingUpdate(): Promise<void> {
    if (!pendingUpdate) throw new Error(M.nothingDownloaded);
    await pendingUpdate.install();
  }

  function dismissUpdateVersion(info: UpdateInfo | null): void {
    if (!info) return;
    writeText(STORAGE_KEYS.dismissedUpdateVersion, info.version);
    dropPending();
    updateInfo.value = null;
    restartOpen.value = false;
  }

  // The root's answers to the dialogs.
  async function manualCheck(): Promise<void> {
    if (checking.value) return;
    checking.value = true;
    checkFeedback.value = '';
    const result = await checkForUpdate({ force: true, ignoreDismiss: true });
    checking.value = false;
    checkFeedback.value = updateFeedbackText(result);
    if (result.status === 'available') updateInfo.value = result.info;
    else if (result.status === 'upToDate') updateInfo.value = null;
  }

  async function startDownload(): Promise<void> {
    if (!updateInfo.value) return;
    const result = await downloadPendingUpdate();
    if (result.ok) restartOpen.value = true;
    else options.errors.show(result.message);
  }

  async function installNow(): Promise<void> {
    try {
      await installPendingUpdate();
    } catch (reason) {
      options.errors.show(M.installFailed + errorMessage(reason));
    }
  }

  return {
    currentVersion,
    updateInfo,
    updateAvailable,
    aboutTooltip,
    updateActivity,
    updateDownloading,
    updateDownloadPercent,
    updateDownloaded,
    aboutOpen,
    checking,
    checkFeedback,
    restartOpen,
    checkForUpdate,
    scheduleStartupUpdateCheck,
    downloadPendingUpdate,
    installPendingUpdate,
    dismissUpdateVersion,
    manualCheck,
    startDownload,
    installNow,
    dismissShown: () => dismissUpdateVersion(updateInfo.value),
    openAbout: () => (aboutOpen.value = true),
  };
}

export type UpdateStore = ReturnType<typeof createUpdateStore>;

export const UPDATES: InjectionKey<UpdateStore> = Symbol('updates');
