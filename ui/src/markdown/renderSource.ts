// Where a document's blocks are rendered: a worker, so parsing and highlighting never hold up
// the page, or the page itself where there is no worker (or it cannot start). A worker serves
// one document and is then let go with everything its parse left behind; a cancelled render
// takes its worker down at once, so a long parse stops where it is. The first document's
// worker is started early, while the host reads the text, when its size says it will be
// needed; one started so and then not needed is let go.
import type { RenderBatch, RenderReply, RenderRequest } from './rawBlock';
import { DEFAULT_RENDER_OPTIONS, type RenderOptions } from './lineBreaks';
import { streamDocumentBlocks } from './streamDocument';

export interface RenderSink {
  batch(batch: RenderBatch): void;
  failure(message: string): void;
}

/** Stops a render; nothing more reaches its sink afterwards. */
export type StopRender = () => void;

let idleWorker: Worker | null = null;
let renderBegun = false;
let nextJob = 1;
let workersRefused = typeof Worker === 'undefined';

function spawnWorker(): Worker | null {
  if (workersRefused) return null;
  try {
    return new Worker(new URL('./renderWorker.ts', import.meta.url), { type: 'module', name: 'render' });
  } catch {
    workersRefused = true;
    return null;
  }
}

/**
 * Starts the worker a document of `bytes` will use, so its script loads while the text is
 * read. A smaller one is rendered in the page: a text never has more characters than bytes.
 */
export function warmRenderWorkerFor(bytes: number): void {
  // Once a render has begun, the first document has its worker or needs none.
  if (bytes >= IN_PAGE_CHARS && !renderBegun) idleWorker ??= spawnWorker();
}

function releaseIdleWorker(): void {
  idleWorker?.terminate();
  idleWorker = null;
}

function renderInPage(markdown: string, sink: RenderSink, options: RenderOptions): StopRender {
  let stopped = false;
  const batches: RenderBatch[] = [];
  const deliver = (): void => {
    if (stopped) return;
    const batch = batches.shift();
    if (!batch) return;
    sink.batch(batch);
    if (batches.length > 0) setTimeout(deliver, 0);
  };
  const timer = setTimeout(() => {
    try {
      streamDocumentBlocks(markdown, (batch) => batches.push(batch), options);
    } catch (reason) {
      if (!stopped) sink.failure(String(reason));
      return;
    }
    deliver();
  }, 0);
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}

/**
 * Below this many characters a document is parsed on the page's thread, in one go: it takes
 * less time than handing the text to a worker and its first batch back.
 */
const IN_PAGE_CHARS = 256 * 1024;

/** Renders `markdown` off the page's thread where it pays; batches arrive in order. */
export function startRender(
  markdown: string,
  sink: RenderSink,
  options: RenderOptions = DEFAULT_RENDER_OPTIONS,
): StopRender {
  renderBegun = true;
  if (markdown.length < IN_PAGE_CHARS) {
    releaseIdleWorker();
    return renderInPage(markdown, sink, options);
  }
  const worker = idleWorker ?? spawnWorker();
  idleWorker = null;
  if (!worker) return renderInPage(markdown, sink, options);

  const job = nextJob++;
  let received = false;
  let stopInPage: StopRender | null = null;
  let finished = false;
  const detach = (): void => {
    worker.onmessage = null;
    worker.onerror = null;
  };
  worker.onmessage = (event: MessageEvent<RenderReply>) => {
    const reply = event.data;
    if (reply.job !== job) return;
    received = true;
    if ('failure' in reply) {
      finished = true;
      detach();
      worker.terminate();
      sink.failure(reply.failure);
      return;
    }
    if (reply.batch.done) {
      finished = true;
      detach();
      worker.terminate();
    }
    sink.batch(reply.batch);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    detach();
    worker.terminate();
    if (received) {
      finished = true;
      sink.failure(event.message || 'worker failed');
      return;
    }
    // The worker never ran (its script could not load): render here instead, from the start.
    workersRefused = true;
    stopInPage = renderInPage(markdown, sink, options);
  };
  const request: RenderRequest = { job, markdown, options };
  worker.postMessage(request);
  return () => {
    stopInPage?.();
    if (finished) return;
    finished = true;
    detach();
    worker.terminate();
  };
}
