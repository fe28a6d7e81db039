// The update flow's texts and the download's percentage.
import { describe, expect, it } from 'vitest';
import {
  aboutTooltipText,
  notesLines,
  progressAfterChunk,
  startedProgress,
  updateActivityText,
  updateFeedbackText,
  type UpdateCheckResult,
} from '@/update/updateText';

describe('notesLines', () => {
  it.each([
    ['', []],
    [null, []],
    ['  one  ', ['one']],
    ['a\r\nb\n\n  c \r\n\r\n', ['a', 'b', 'c']],
    ['\n\n  \n', []],
    ['x\ry', ['x\ry']],
  ])('%j', (notes, lines) => {
    expect(notesLines(notes)).toEqual(lines);
  });
});

describe('updateFeedbackText', () => {
  const cases: [UpdateCheckResult, string][] = [
    [{ status: 'available', info: { version: '0.2.0', notes: [] } }, '发现新版本 v0.2.0。'],
    [{ status: 'upToDate', remoteVersion: '0.1.11' }, '当前已是最新版本（v0.1.11）。'],
    [
      { status: 'error', message: '检查更新失败：更新清单不是有效的 JSON' },
      '检查更新失败：更新清单不是有效的 JSON',
    ],
  ];
  it.each(cases)('%j', (result, text) => {
    expect(updateFeedbackText(result)).toBe(text);
  });
});

describe('the status label and the tooltip', () => {
  const info = { version: '0.2.0', notes: [] };
  it.each([
    [{ downloading: true, percent: null, downloaded: false, info }, '正在下载更新…'],
    [{ downloading: true, percent: 0, downloaded: false, info }, '正在下载更新 0%'],
    [{ downloading: true, percent: 57, downloaded: true, info }, '正在下载更新 57%'],
    [{ downloading: false, percent: 100, downloaded: true, info }, 'v0.2.0 已下载，待安装'],
    [{ downloading: false, percent: 100, downloaded: true, info: null }, ''],
    [{ downloading: false, percent: null, downloaded: false, info }, ''],
  ])('%j', (state, label) => {
    expect(updateActivityText(state)).toBe(label);
  });

  it('names the new version while one is known', () => {
    expect(aboutTooltipText(info)).toBe('有新版本 v0.2.0，点击查看');
    expect(aboutTooltipText(null)).toBe('关于 Lorvane');
  });
});

describe('download progress', () => {
  it('rises with the pieces and never passes 100, even when the server sends more', () => {
    let progress = startedProgress(1000);
    expect(progress.percent).toBe(0);
    const seen: (number | null)[] = [];
    for (const chunk of [1, 333, 333, 333, 500]) {
      progress = progressAfterChunk(progress, chunk);
      seen.push(progress.percent);
    }
    expect(seen).toEqual([0, 33, 67, 100, 100]);
  });

  it.each([null, 0, -5, Number.NaN])('stays unknown without a usable length (%s)', (total) => {
    let progress = startedProgress(total);
    progress = progressAfterChunk(progress, 4096);
    expect(progress.percent).toBeNull();
    expect(progress.received).toBe(4096);
  });
});
