// The launch file's name and text are asked for as soon as the page's script runs, beside the
// rest of the start sequence (preferences, session, listeners), which takes them from here
// when it comes to the launch file: the host has read the file while the web view started, so
// the text is usually in the page before the sequence gets there. The file's size, asked for
// beside its text, tells whether the render worker will be needed, so that only then its
// script loads while the text is on its way.
import { command } from '@/ipc/commands';
import type { TextFileResult } from '@/ipc/records';

export interface LaunchSource {
  takeLaunchFile(): Promise<string | null>;
  readTextFile(path: string): Promise<TextFileResult>;
  /** The size in bytes of the file at `path`, or null when it is no readable file. */
  fileSize(path: string): Promise<number | null>;
}

export interface LaunchDocument extends Pick<LaunchSource, 'takeLaunchFile' | 'readTextFile'> {
  /** Asks for the launch file, its size and its text now; later calls do nothing. */
  start(): void;
  /** Hands the launch file's size to `listener` once known (at once if it is already). */
  whenSized(listener: (bytes: number) => void): void;
}

/**
 * Each answer asked for early is handed out once, to the first caller that asks for the same
 * thing; everything else goes to `source` as it comes.
 */
export function createLaunchDocument(source: LaunchSource): LaunchDocument {
  let started = false;
  let size: number | null = null;
  let sizeListener: ((bytes: number) => void) | null = null;
  let launchPath: Promise<string | null> | null = null;
  let text: { path: string; answer: Promise<TextFileResult> } | null = null;
  let textTaken = false;

  return {
    start() {
      if (started) return;
      started = true;
      const asked = source.takeLaunchFile();
      launchPath = asked;
      asked.then(
        (path) => {
          if (path === null || textTaken) return;
          source.fileSize(path).then(
            (bytes) => {
              size = bytes;
              if (bytes !== null) sizeListener?.(bytes);
            },
            () => {},
          );
          const answer = source.readTextFile(path);
          // A failure is reported by the open that takes it; until then it is no error.
          answer.catch(() => {});
          text = { path, answer };
        },
        () => {},
      );
    },
    whenSized(listener) {
      sizeListener = listener;
      if (size !== null) listener(size);
    },
    takeLaunchFile() {
      const asked = launchPath;
      launchPath = null;
      return asked ?? source.takeLaunchFile();
    },
    readTextFile(path) {
      const early = text;
      // Only the first read may use the early text: a later one wants the file as it is then.
      textTaken = true;
      text = null;
      return early !== null && early.path === path ? early.answer : source.readTextFile(path);
    },
  };
}

/** The launch file and its text from the host, asked for early by the page's entry script. */
export const launchDocument = createLaunchDocument({
  takeLaunchFile: () => command('take_launch_file'),
  readTextFile: (path) => command('read_text_file', { path }),
  fileSize: async (path) => {
    const found = await command('path_metadata', { path });
    return found.is_file && found.size !== undefined ? found.size : null;
  },
});
