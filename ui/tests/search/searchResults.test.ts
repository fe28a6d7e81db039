// The search panel's results: merging the host's batches, ignoring other searches, and the
// lines the panel shows.
import { describe, expect, it } from 'vitest';
import {
  applyResultsEvent,
  NO_RESULTS,
  previewParts,
  progressLines,
  runningSearch,
  shownFolder,
  stepHit,
  summaryText,
  type SearchMatch,
  type SearchResultsEvent,
} from '@/search/searchResults';

const hit = (line: number, preview = 'a needle here', previewStart = 2, length = 6): SearchMatch => ({
  line,
  column: previewStart,
  length,
  preview,
  previewStart,
});

const event = (partial: Partial<SearchResultsEvent>): SearchResultsEvent => ({
  searchId: '1',
  hits: [],
  done: false,
  filesSearched: 0,
  ...partial,
});

const ROOTS = ['/w/notes', '/w/notes/deep'];

describe('applyResultsEvent', () => {
  it('groups hits by file, merges a later group of the same file and counts them', () => {
    let results = runningSearch('1');
    results = applyResultsEvent(
      results,
      event({
        hits: [{ path: '/w/notes/a/x.md', matches: [hit(1), hit(4)], capped: false }],
        filesSearched: 3,
      }),
      ROOTS,
    );
    results = applyResultsEvent(
      results,
      event({
        hits: [
          { path: '/w/notes/a/x.md', matches: [hit(9)], capped: true },
          { path: '/elsewhere/y.md', matches: [hit(2)], capped: false },
        ],
        filesSearched: 7,
      }),
      ROOTS,
    );
    expect(results.files.map((f) => [f.name, f.folder, f.matches.length, f.capped])).toEqual([
      ['x.md', 'notes/a', 3, true],
      ['y.md', '/elsewhere', 1, false],
    ]);
    expect(results.hitCount).toBe(4);
    expect(results.filesSearched).toBe(7);
    expect(results.phase).toBe('running');
  });

  it.each([
    [
      'another search',
      runningSearch('2'),
      event({ hits: [{ path: '/w/a.md', matches: [hit(1)], capped: false }] }),
    ],
    [
      'a search already done',
      { ...runningSearch('1'), phase: 'done' as const },
      event({ done: true, filesSearched: 9 }),
    ],
    ['no search at all', NO_RESULTS, event({ done: true })],
  ])('ignores the events of %s', (_what, before, incoming) => {
    expect(applyResultsEvent(before, incoming, ROOTS)).toBe(before);
  });

  it('takes the done event with its counts and limits', () => {
    const results = applyResultsEvent(
      runningSearch('1'),
      event({ done: true, filesSearched: 20, unreadable: 2, hitLimitReached: true, walkLimitReached: false }),
      ROOTS,
    );
    expect(results).toMatchObject({ phase: 'done', filesSearched: 20, unreadable: 2, hitLimitReached: true });
  });
});

describe('shownFolder', () => {
  it.each([
    ['/w/notes/a/b/x.md', ['/w/notes'], 'notes/a/b'],
    ['/w/notes/x.md', ['/w/notes/'], 'notes'],
    ['/w/notes/deep/x.md', ['/w/notes', '/w/notes/deep'], 'deep'],
    ['/w/notes2/x.md', ['/w/notes'], '/w/notes2'],
    ['C:\\w\\n\\sub\\x.md', ['C:\\w\\n'], 'n/sub'],
  ])('%s under %j shows %s', (path, roots, folder) => {
    expect(shownFolder(path, roots)).toBe(folder);
  });
});

describe('the panel lines', () => {
  const done = { ...runningSearch('1'), phase: 'done' as const };
  it.each([
    ['idle', NO_RESULTS, '', []],
    [
      'running',
      { ...runningSearch('1'), hitCount: 3, filesSearched: 40 },
      '3 个结果，0 个文件（搜索中…）',
      ['正在搜索… 已搜索 40 个文件'],
    ],
    ['done without hits', { ...done, filesSearched: 5 }, '未找到结果', ['已搜索 5 个文件']],
    [
      'done with unreadable files and both limits',
      {
        ...done,
        hitCount: 20000,
        filesSearched: 9,
        unreadable: 2,
        hitLimitReached: true,
        walkLimitReached: true,
      },
      '20000 个结果，0 个文件',
      [
        '已搜索 9 个文件',
        '2 个文件无法读取',
        '结果过多，只显示前 20000 个',
        '部分文件夹过大或过深，只搜索了其中一部分',
      ],
    ],
  ])('%s', (_what, results, summary, progress) => {
    expect(summaryText(results)).toBe(summary);
    expect(progressLines(results)).toEqual(progress);
  });

  it.each([
    [hit(1, 'a needle here', 2, 6), { before: 'a ', hit: 'needle', after: ' here' }],
    [hit(1, '   indented 编码 text', 12, 2), { before: 'indented ', hit: '编码', after: ' text' }],
    [hit(1, 'short', 3, 10), { before: 'sho', hit: 'rt', after: '' }],
  ])('splits a preview around its match', (match, parts) => {
    expect(previewParts(match)).toEqual(parts);
  });
});

describe('stepHit', () => {
  const results = applyResultsEvent(
    runningSearch('1'),
    event({
      hits: [
        { path: '/w/a.md', matches: [hit(1), hit(2)], capped: false },
        { path: '/w/b.md', matches: [hit(5)], capped: false },
      ],
    }),
    ['/w'],
  );
  it.each([
    [null, 1, { file: 0, match: 0 }],
    [null, -1, { file: 1, match: 0 }],
    [{ file: 0, match: 1 }, 1, { file: 1, match: 0 }],
    [{ file: 1, match: 0 }, 1, { file: 1, match: 0 }],
    [{ file: 0, match: 0 }, -1, { file: 0, match: 0 }],
  ] as const)('from %j by %d', (from, step, to) => {
    expect(stepHit(results, from, step)).toEqual(to);
  });
  it('has nothing to step to without hits', () => {
    expect(stepHit(NO_RESULTS, null, 1)).toBeNull();
  });
});
