// The rendering pipeline and reading aids, for the rest of the page.
export { renderDocumentBlocks } from './renderDocument';
export { renderBlocksToHtml } from './renderBlocksToHtml';
export { highlightCode } from './highlight';
export { slugifyHeading, type SlugCounts } from './slug';
export { sanitizeHtml } from './sanitize';
export { rewriteImageSources, type ImageSourceMode } from './imageSources';
export { enhanceImages } from './enhanceImages';
export { handleContentClick } from './contentClicks';
export { type TocEntry } from './outline';
export { extractOutline } from './wholeDocument';
export { computeActiveHeading } from './scrollSpy';
export { runFindStep } from './findInPage';
export { elementById } from './elementById';
export type { RenderBlock, TableRow } from './renderBlock';
export { documentFolder, resolveDocumentRelativePath, toFileUrl } from '@/paths/pagePaths';
export { openImagePreview, closeImagePreview } from '@/composables/imagePreview';
