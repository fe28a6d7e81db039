// The rendered blocks and the outline of the documents read most recently, so that going
// back to an open tab does not parse and sanitise its text again.
import { extractOutline } from './outline';
import { rememberRecent } from './recentResults';
import { renderDocumentBlocks } from './renderDocument';

const KEPT_DOCUMENTS = 4;

export const cachedDocumentBlocks = rememberRecent(renderDocumentBlocks, KEPT_DOCUMENTS);
export const cachedOutline = rememberRecent(extractOutline, KEPT_DOCUMENTS);
