// Files and folders handed to the window (by a later start of the program, or dropped on it)
// arrive as the `window-file-drop` event. The host holds those of later starts until the page
// asks for its launch file, which the entry script does before the reader exists; from then
// until the reader takes them, they wait here, so none is lost in between.
import { onHostEvent } from '@/ipc/events';

export type PathsSink = (paths: string[]) => void;

export interface HandedPaths {
  /** Starts listening; later calls do nothing. */
  start(): void;
  /** Hands what waited, then each later arrival, to `sink`; the answer stops that. */
  take(sink: PathsSink): () => void;
}

export function createHandedPaths(listen: (arrived: PathsSink) => void): HandedPaths {
  let started = false;
  let sink: PathsSink | null = null;
  const held: string[][] = [];
  return {
    start() {
      if (started) return;
      started = true;
      listen((paths) => {
        if (sink) sink(paths);
        else held.push(paths);
      });
    },
    take(next) {
      sink = next;
      for (const paths of held.splice(0)) next(paths);
      return () => {
        if (sink === next) sink = null;
      };
    },
  };
}

/** Listens for the whole life of the page, from its entry script on. */
export const handedPaths = createHandedPaths((arrived) => {
  onHostEvent('window-file-drop', ({ paths }) => arrived(paths));
});
