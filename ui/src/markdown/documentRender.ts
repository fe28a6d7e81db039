// One document being shown: blocks arrive from the render source, are finished (sanitised)
// and mounted in slices of a few milliseconds, so the window keeps answering input and
// painting while a long document fills in. The first batch (about a screen) is mounted
// whole, at once.
import { nextTick, ref, shallowRef, type Ref, type ShallowRef } from 'vue';
import { finishBlocks, type OpenRun } from './finishBlocks';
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

/** Work per slice on the page's thread before it yields, in milliseconds. */
const SLICE_BUDGET_MS = 12;
/** Raw blocks finished between two looks at the clock. */
const BLOCKS_PER_STEP = 24;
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

interface Waiter {
  check: () => boolean;
  end: () => void;
}

export function startDocumentRender(markdown: string, mdFilePath: string | undefined): DocumentRender {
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
  let pumpQueued = false;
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

  function pump(budget: number): void {
    pumpQueued = false;
    if (phase.value !== 'rendering') return;
    const started = performance.now();
    const blocks: RenderBlock[] = [];
    while (queue.length > 0 && performance.now() - started < budget) {
      blocks.push(...finishBlocks(queue.splice(0, BLOCKS_PER_STEP), documentPath, run));
    }
    mount(blocks);
    if (queue.length > 0) schedulePump();
    else if (sourceDone) settle('complete');
    void nextTick(checkWaiters);
  }

  function schedulePump(): void {
    if (pumpQueued) return;
    pumpQueued = true;
    yieldToPage(() => pump(SLICE_BUDGET_MS));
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
    if (first) pump(Number.POSITIVE_INFINITY);
    else schedulePump();
  }

  const stop: StopRender = startRender(markdown, {
    batch: onBatch,
    failure(message) {
      failure.value = message;
      settle('failed');
    },
  });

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
