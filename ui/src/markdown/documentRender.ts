// One document being shown: blocks arrive from the render source, are finished (sanitised)
// in short tasks and mounted a slice per frame, so the window keeps answering input and
// painting while a long document fills in. The first batch (about a screen) is finished and
// mounted at once.
import { nextTick, ref, shallowRef, type Ref, type ShallowRef } from 'vue';
import { finishBlocks, type OpenRun } from './finishBlocks';
import { turnHeld } from './frameTurns';
import { createMountPacing } from './mountPacing';
import { DEFAULT_RENDER_OPTIONS, type RenderOptions } from './lineBreaks';
import type { TocEntry } from './outline';
import type { RawBlock, RenderBatch } from './rawBlock';
import type { HtmlContinuation, RenderBlock } from './renderBlock';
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
/** Raw blocks finished between two looks at the clock, and characters of HTML, about. */
const BLOCKS_PER_STEP = 8;
const CHARS_PER_STEP = 32 * 1024;
/** How often the pacing's timer looks at the clock, in milliseconds. */
const PACING_TICK_MS = 10;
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

/** What goes into the page at a frame: a block, or a later piece of a block's run. */
type MountItem = RenderBlock | { kind: 'piece'; continuation: HtmlContinuation; html: string };

/** What a raw block or an item to mount weighs, in characters of its markup or text. */
type Weighed =
  | { kind: 'html'; html: string }
  | { kind: 'piece'; html: string }
  | { kind: 'code'; content: string }
  | { kind: 'table'; rows: readonly { cells: readonly string[] }[] };

function weight(item: Weighed): number {
  if (item.kind === 'html' || item.kind === 'piece') return item.html.length;
  if (item.kind === 'code') return item.content.length;
  return item.rows.reduce((sum, row) => sum + row.cells.reduce((cells, cell) => cells + cell.length, 0), 0);
}

/** As many leading items of `items` as fit `chars` (one at least) and `count`, taken out. */
function takeUpTo<T>(items: T[], count: number, chars: number, size: (item: T) => number): T[] {
  let taken = 0;
  let used = 0;
  while (taken < items.length && taken < count && (taken === 0 || used + size(items[taken]!) <= chars)) {
    used += size(items[taken]!);
    taken += 1;
  }
  return items.splice(0, taken);
}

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
  const run: OpenRun = {
    block: null,
    // Later pieces of a run wait for a frame like blocks do, in order with them.
    append: (continuation, html) => makeReady([{ kind: 'piece', continuation, html }]),
  };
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

  /**
   * How far the render has got: the share of the source read, times the share of what it gave
   * that is in the page. The source is read long before the page holds it all (3 s of 17 at
   * 20 MB), so the reading alone said 99% for most of the wait.
   */
  let parsedShare = 0;
  let receivedWeight = 0;
  let mountedWeight = 0;
  function showProgress(): void {
    progress.value = receivedWeight > 0 ? parsedShare * Math.min(1, mountedWeight / receivedWeight) : 0;
  }

  function settle(next: RenderPhase): void {
    if (phase.value !== 'rendering') return;
    if (next === 'complete') progress.value = 1;
    clearInterval(ticker);
    phase.value = next;
    publishOutline();
    void nextTick(checkWaiters);
  }

  function mount(blocks: RenderBlock[]): void {
    if (blocks.length === 0) return;
    slices.value = [...slices.value, { id: nextSliceId++, blocks }];
  }

  /**
   * Finished blocks and pieces waiting for the next frame, and what they weigh together (kept as
   * they come and go: the queue can hold most of a long document, and frames ask at each turn).
   */
  const ready: MountItem[] = [];
  let readyWeight = 0;
  function makeReady(items: readonly MountItem[]): void {
    for (const item of items) {
      ready.push(item);
      readyWeight += weight(item);
    }
  }
  let finishQueued = false;
  let mountQueued = false;

  // Finishing runs in tasks of its own between frames, so the page's thread does not sit idle
  // while the compositor draws a frame; mounting takes what is ready at each frame.
  function finishSome(budget: number): void {
    finishQueued = false;
    if (phase.value !== 'rendering') return;
    const started = performance.now();
    while (queue.length > 0 && performance.now() - started < budget) {
      const step = takeUpTo(queue, BLOCKS_PER_STEP, CHARS_PER_STEP, weight);
      makeReady(finishBlocks(step, documentPath, run));
    }
    if (queue.length > 0) scheduleFinish();
    scheduleMount();
  }

  function mountReady(count: number, chars: number): void {
    mountQueued = false;
    if (phase.value !== 'rendering') return;
    const blocks: RenderBlock[] = [];
    for (const item of takeUpTo(ready, count, chars, weight)) {
      const itemWeight = weight(item);
      readyWeight -= itemWeight;
      mountedWeight += itemWeight;
      if (item.kind !== 'piece') blocks.push(item);
      else item.continuation.pieces.value = [...item.continuation.pieces.value, item.html];
    }
    mount(blocks);
    showProgress();
    if (ready.length > 0) scheduleMount();
    else if (queue.length === 0 && sourceDone) settle('complete');
    void nextTick(checkWaiters);
  }

  function scheduleFinish(): void {
    if (finishQueued) return;
    finishQueued = true;
    yieldToPage(() => finishSome(FINISH_TASK_MS));
  }

  const pacing = createMountPacing();
  // The pacing's view of how long input would wait, while the tail comes in.
  let lastTick = performance.now();
  const ticker = setInterval(() => {
    const now = performance.now();
    pacing.timerWaited(now - lastTick);
    lastTick = now;
  }, PACING_TICK_MS);

  function scheduleMount(): void {
    if (mountQueued) return;
    mountQueued = true;
    nextFrame(() => {
      const startedAt = performance.now();
      const moreComing = queue.length > 0 || !sourceDone;
      if (turnHeld() || pacing.shouldWait(readyWeight, moreComing, startedAt)) {
        mountQueued = false;
        scheduleMount();
        return;
      }
      if (ready.length > 0) pacing.mounted(startedAt);
      mountReady(pacing.blocks, pacing.chars);
    });
  }

  function onBatch(batch: RenderBatch): void {
    if (phase.value !== 'rendering') return;
    const first = slices.value.length === 0 && queue.length === 0;
    queue.push(...batch.blocks);
    for (const block of batch.blocks) receivedWeight += weight(block);
    pendingOutline.push(...batch.outline);
    parsedShare = batch.progress;
    showProgress();
    sourceDone = batch.done;
    if (first || batch.done || performance.now() - outlinePublishedAt >= OUTLINE_PUBLISH_MS) publishOutline();
    // The first screen goes in at once, whatever it costs.
    if (first) {
      finishSome(Number.POSITIVE_INFINITY);
      mountReady(Number.POSITIVE_INFINITY, Number.POSITIVE_INFINITY);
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
