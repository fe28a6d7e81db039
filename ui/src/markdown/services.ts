// What rendered documents reach outside the page: links that leave the reader, the URLs of
// local images and the image preview. The root hands the host's forms over once, before the
// first document renders; until then (tests, tools) links go nowhere, images load as file
// URLs and the preview stays closed.
import { toFileUrl } from '@/paths/pagePaths';

export interface MarkdownServices {
  /** Opens a document's link with the desktop's default program, or drops it. */
  openLink(url: string): void;
  /** The URL the reader loads a local image from. */
  imageUrl(path: string): string;
  /** Shows an image of the document in the page's preview. */
  previewImage(url: string): void;
}

const standalone: MarkdownServices = {
  openLink: () => {},
  imageUrl: toFileUrl,
  previewImage: () => {},
};

let current: MarkdownServices = standalone;

/** Called by the root as it is made, before anything is rendered. */
export function provideMarkdownServices(services: MarkdownServices): void {
  current = services;
}

export function markdownServices(): MarkdownServices {
  return current;
}
