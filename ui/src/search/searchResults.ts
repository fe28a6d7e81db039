// The workspace search panel's results: what the host has sent for the search in front, grouped
// by file, and the lines the panel shows about it. Plain values and functions; the controller in
// workspaceSearch.ts keeps one of these and replaces it on every change.
import type { SearchMatch, SearchResultsEvent } from '@/ipc/records';
import { fileNameOf } from '@/paths/documentFiles';

export type { SearchHitGroup, SearchMatch, SearchResultsEvent } from '@/ipc/records';

export interface SearchOptions {
  caseSensitive: boolean;
  wholeWord: boolean;
  regex: boolean;
}

export interface FileHits {
  path: string;
  name: string;
  /** The folder as the panel shows it: below its workspace root when it lies in one. */
  folder: string;
  matches: SearchMatch[];
  capped: boolean;
}

export type SearchPhase = 'idle' | 'running' | 'done' | 'failed';

export interface SearchResults {
  searchId: string | null;
  phase: SearchPhase;
  files: FileHits[];
  hitCount: number;
  filesSearched: number;
  unreadable: number;
  hitLimitReached: boolean;
  walkLimitReached: boolean;
  /** The host's message for a query it cannot search for (an invalid pattern). */
  error: string;
}

export const NO_RESULTS: SearchResults = {
  searchId: null,
  phase: 'idle',
  files: [],
  hitCount: 0,
  filesSearched: 0,
  unreadable: 0,
  hitLimitReached: false,
  walkLimitReached: false,
  error: '',
};

export function runningSearch(searchId: string): SearchResults {
  return { ...NO_RESULTS, searchId, phase: 'running' };
}

export function failedSearch(searchId: string, message: string): SearchResults {
  return { ...NO_RESULTS, searchId, phase: 'failed', error: message };
}

/** The folder of `path`, below the longest root that holds it, or whole when none does. */
export function shownFolder(path: string, roots: readonly string[]): string {
  const name = fileNameOf(path);
  const folder = path.slice(0, Math.max(0, path.length - name.length - 1));
  let best = '';
  for (const root of roots) {
    const trimmed = root.replace(/[\\/]+$/, '');
    if (
      (folder === trimmed || folder.startsWith(trimmed + '/') || folder.startsWith(trimmed + '\\')) &&
      trimmed.length > best.length
    ) {
      best = trimmed;
    }
  }
  if (best === '') return folder;
  const rootName = fileNameOf(best);
  const below = folder.slice(best.length).replace(/^[\\/]/, '');
  return below === '' ? rootName : `${rootName}/${below.replace(/\\/g, '/')}`;
}

/**
 * The results after one event. Events of another search are ignored; a file's hits arrive in one
 * group, but a group for a file already listed is merged into it.
 */
export function applyResultsEvent(
  results: SearchResults,
  event: SearchResultsEvent,
  roots: readonly string[],
): SearchResults {
  if (event.searchId !== results.searchId || results.phase !== 'running') return results;
  let files = results.files;
  let hitCount = results.hitCount;
  if (event.hits.length > 0) {
    files = [...files];
    for (const group of event.hits) {
      hitCount += group.matches.length;
      const known = files.findIndex((file) => file.path === group.path);
      if (known >= 0) {
        const file = files[known]!;
        files[known] = {
          ...file,
          matches: [...file.matches, ...group.matches],
          capped: file.capped || group.capped,
        };
      } else {
        files.push({
          path: group.path,
          name: fileNameOf(group.path),
          folder: shownFolder(group.path, roots),
          matches: group.matches,
          capped: group.capped,
        });
      }
    }
  }
  return {
    ...results,
    phase: event.done ? 'done' : 'running',
    files,
    hitCount,
    filesSearched: event.filesSearched,
    unreadable: event.unreadable ?? results.unreadable,
    hitLimitReached: results.hitLimitReached || event.hitLimitReached === true,
    walkLimitReached: results.walkLimitReached || event.walkLimitReached === true,
  };
}

/** The panel's count line: how many hits in how many files, and whether it is still going. */
export function summaryText(results: SearchResults): string {
  if (results.phase === 'idle' || results.phase === 'failed') return '';
  if (results.phase === 'done' && results.hitCount === 0) return '未找到结果';
  const found = `${results.hitCount} 个结果，${results.files.length} 个文件`;
  return results.phase === 'running' ? `${found}（搜索中…）` : found;
}

/** The progress line and the notes on what was left out. */
export function progressLines(results: SearchResults): string[] {
  if (results.phase === 'idle' || results.phase === 'failed') return [];
  const lines: string[] = [];
  lines.push(
    results.phase === 'running'
      ? `正在搜索… 已搜索 ${results.filesSearched} 个文件`
      : `已搜索 ${results.filesSearched} 个文件`,
  );
  if (results.unreadable > 0) lines.push(`${results.unreadable} 个文件无法读取`);
  if (results.hitLimitReached) lines.push('结果过多，只显示前 20000 个');
  if (results.walkLimitReached) lines.push('部分文件夹过大或过深，只搜索了其中一部分');
  return lines;
}

/** A hit's preview in three parts: before the match, the match, after it. */
export function previewParts(match: SearchMatch): { before: string; hit: string; after: string } {
  const start = Math.min(Math.max(0, match.previewStart), match.preview.length);
  const end = Math.min(match.preview.length, start + Math.max(0, match.length));
  return {
    before: match.preview.slice(0, start).trimStart(),
    hit: match.preview.slice(start, end),
    after: match.preview.slice(end),
  };
}

/** A hit by its file and its place in the file's list. */
export interface HitRef {
  file: number;
  match: number;
}

/** The hit after (`step` 1) or before (-1) `current` in panel order; the first or last when none is. */
export function stepHit(results: SearchResults, current: HitRef | null, step: 1 | -1): HitRef | null {
  const flat: HitRef[] = [];
  results.files.forEach((file, f) => file.matches.forEach((_, m) => flat.push({ file: f, match: m })));
  if (flat.length === 0) return null;
  const at = current ? flat.findIndex((ref) => ref.file === current.file && ref.match === current.match) : -1;
  if (at < 0) return step === 1 ? flat[0]! : flat[flat.length - 1]!;
  return flat[Math.min(flat.length - 1, Math.max(0, at + step))]!;
}
