// The shell's updater as the update flow uses it: check, download with progress, install,
// and close a handle. Tests hand the flow another one.
import { onHostEvent, type UpdaterDownloadEvent } from '@/ipc/events';
import { shell } from '@/ipc/shell';

export interface UpdateHandle {
  version: string;
  /** The release-notes text as the manifest gives it. */
  body: string;
  download(onEvent: (event: UpdaterDownloadEvent) => void): Promise<void>;
  install(): Promise<void>;
  close(): Promise<void>;
}

export interface UpdaterPlatform {
  check(): Promise<UpdateHandle | null>;
}

export const shellUpdater: UpdaterPlatform = {
  async check() {
    const offer = await shell('updater.check');
    if (!offer) return null;
    const { handle } = offer;
    return {
      version: offer.version,
      body: offer.notes,
      async download(onEvent) {
        const stop = onHostEvent('updater-download', (event) => {
          if (event.handle === handle) onEvent(event);
        });
        try {
          await shell('updater.download', { handle });
        } finally {
          stop();
        }
      },
      install: async () => {
        await shell('updater.install', { handle });
      },
      close: async () => {
        await shell('updater.close', { handle });
      },
    };
  },
};
