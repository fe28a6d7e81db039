// One document being shown: blocks arrive from the render source, are finished (sanitised)
// in short tasks and mounted a slice per frame, so the window keeps answering input and
// painting while a long document fills in. The first batch (about a screen) is finished and
// mounted at once.
import { nextTick, ref, shallowRef, type Ref, type ShallowRef } from 'vue';
import { finishBlocks, type OpenRun } from './finishBlocks';
import { DEFAULT_RENDER_OPTIONS, type RenderOptions } from './lineBreaks';
import type { TocEntry } from './outline';
import type { RawBlock, RenderBatch } from './rawBlock';
import type { RenderBlock } from './renderBlock';
import { startRender, type StopRender } from './renderSource';

/** Blocks mounted together; a slice never changes once made. */
export interface MountSlice {
  readonly id: number;
  readonly blocks: readonly RenderBlock[];
}

export type RenderPhase = 'rendering' | 'complete' | 'failed' | 'cancelled';

export interface DocumentRender {
  readonly slices: ShallowRef<readonly MountSlice[]>;
  /** The headings found so far; whole once the phase is no longer "rendering". */
  readonly outline: ShallowRef<readonly TocEntry[]>;
  /** How much of the text has been rendered, 0 to 1. */
  readonly progress: Ref<number>;
  readonly phase: Ref<RenderPhase>;
  readonly failure: Ref<string>;
  /**
   * Resolves once `found` returns something after a slice is in the page, or with null when
   * the render ends without it (complete, failed or cancelled).
   */
  waitFor<T>(found: () => T | null): Promise<T | null>;
  /** Resolves once every block is in the page, or the render has ended otherwise. */
  whenSettled(): Promise<void>;
  cancel(): void;
}

/** Finishing work per task on the page's thread, in milliseconds. */
const FINISH_TASK_MS = 10;
/**
 * Blocks mounted per frame at most. Laying out new content costs more than finishing it, so
 * a frame with more would hold up input for longer than a user notices.
 */
const MOUNT_BLOCKS_PER_FRAME = 64;
/** Raw blocks finished between two looks at the clock. */
const BLOCKS_PER_STEP = 8;
/** How often a growing outline is published (each publication redraws the outline panel). */
const OUTLINE_PUBLISH_MS = 1000;

// A task queued through a message channel runs without the clamping of nested timers.
const yieldToPage: (task: () => void) => void = (() => {
  if (typeof MessageChannel === 'undefined') return (task) => void setTimeout(task, 0);
  const channel = new MessageChannel();
  const tasks: (() => void)[] = [];
  channel.port1.onmessage = () => tasks.shift()?.();
  return (task) => {
    tasks.push(task);
    channel.port2.postMessage(null);
  };
})();

// Each frame takes one slice, then lays out and paints it.
const nextFrame: (task: () => void) => void =
  typeof requestAnimationFrame === 'function'
    ? (task) => void requestAnimationFrame(() => task())
    : (task) => void setTimeout(task, 0);

interface Waiter {
  check: () => boolean;
  end: () => void;
}

export function startDocumentRender(
  markdown: string,
  mdFilePath: string | undefined,
  options: RenderOptions = DEFAULT_RENDER_OPTIONS,
): DocumentRender {
  const documentPath = mdFilePath !== undefined && mdFilePath.trim() !== '' ? mdFilePath : undefined;
  const slices = shallowRef<readonly MountSlice[]>([]);
  const outline = shallowRef<readonly TocEntry[]>([]);
  const progress = ref(0);
  const phase = ref<RenderPhase>('rendering');
  const failure = ref('');

  const queue: RawBlock[] = [];
  const run: OpenRun = { block: null };
  let pendingOutline: TocEntry[] = [];
  let outlinePublishedAt = 0;
  let sourceDone = false;
  let nextSliceId = 1;
  const waiters = new Set<Waiter>();

  function publishOutline(): void {
    if (pendingOutline.length === 0) return;
    outline.value = [...outline.value, ...pendingOutline];
    pendingOutline = [];
    outlinePublishedAt = performance.now();
  }

  function checkWaiters(): void {
    for (const waiter of waiters) if (waiter.check()) waiters.delete(waiter);
    if (phase.value !== 'rendering') {
      for (const waiter of waiters) waiter.end();
      waiters.clear();
    }
  }

  function settle(next: RenderPhase): void {
    if (phase.value !== 'rendering') return;
    phase.value = next;
    publishOutline();
    void nextTick(checkWaiters);
  }

  function mount(blocks: RenderBlock[]): void {
    if (blocks.length === 0) return;
    slices.value = [...slices.value, { id: nextSliceId++, blocks }];
  }

  /** Finished blocks waiting for the next frame. */
  const ready: RenderBlock[] = [];
  let finishQueued = false;
  let mountQueued = false;

  // Finishing runs in tasks of its own between frames, so the page's thread does not sit idle
  // while the compositor draws a frame; mounting takes what is ready at each frame.
  function finishSome(budget: number): void {
    finishQueued = false;
    if (phase.value !== 'rendering') return;
    const started = performance.now();
    while (queue.length > 0 && performance.now() - started < budget) {
      ready.push(...finishBlocks(queue.splice(0, BLOCKS_PER_STEP), documentPath, run));
    }
    if (queue.length > 0) scheduleFinish();
    scheduleMount();
  }

  function mountReady(limit: number): void {
    mountQueued = false;
    if (phase.value !== 'rendering') return;
    const blocks = ready.splice(0, limit);
    mount(blocks);
    if (ready.length > 0) scheduleMount();
    else if (queue.length === 0 && sourceDone) settle('complete');
    void nextTick(checkWaiters);
  }

  function scheduleFinish(): void {
    if (finishQueued) return;
    finishQueued = true;
    yieldToPage(() => finishSome(FINISH_TASK_MS));
  }

  function scheduleMount(): void {
    if (mountQueued) return;
    mountQueued = true;
    nextFrame(() => mountReady(MOUNT_BLOCKS_PER_FRAME));
  }

  function onBatch(batch: RenderBatch): void {
    if (phase.value !== 'rendering') return;
    const first = slices.value.length === 0 && queue.length === 0;
    queue.push(...batch.blocks);
    pendingOutline.push(...batch.outline);
    progress.value = batch.progress;
    sourceDone = batch.done;
    if (first || batch.done || performance.now() - outlinePublishedAt >= OUTLINE_PUBLISH_MS) publishOutline();
    // The first screen goes in at once, whatever it costs.
    if (first) {
      finishSome(Number.POSITIVE_INFINITY);
      mountReady(Number.POSITIVE_INFINITY);
    } else scheduleFinish();
  }

  const stop: StopRender = startRender(
    markdown,
    {
      batch: onBatch,
      failure(message) {
        failure.value = message;
        settle('failed');
      },
    },
    options,
  );

  return {
    slices,
    outline,
    progress,
    phase,
    failure,
    waitFor<T>(found: () => T | null): Promise<T | null> {
      const now = found();
      if (now !== null || phase.value !== 'rendering') return Promise.resolve(now);
      return new Promise((resolve) => {
        waiters.add({
          check: () => {
            const value = found();
            if (value !== null) resolve(value);
            return value !== null;
          },
          end: () => resolve(found()),
        });
      });
    },
    whenSettled(): Promise<void> {
      return this.waitFor(() => null).then(() => undefined);
    },
    cancel(): void {
      if (phase.value !== 'rendering') return;
      stop();
      queue.length = 0;
      settle('cancelled');
    },
  };
}
