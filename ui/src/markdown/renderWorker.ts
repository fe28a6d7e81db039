// The render worker: one document at a time, its batches posted while the parse goes on.
import type { RenderReply, RenderRequest } from './rawBlock';
import { streamDocumentBlocks } from './streamDocument';

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<RenderRequest>) => void) | null;
  postMessage(reply: RenderReply): void;
};

scope.onmessage = (event) => {
  const { job, markdown, options } = event.data;
  try {
    streamDocumentBlocks(markdown, (batch) => scope.postMessage({ job, batch }), options);
  } catch (reason) {
    scope.postMessage({ job, failure: String(reason) });
  }
};
