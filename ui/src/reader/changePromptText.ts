// The change prompt's texts for each kind of change.
import type { ChangeKind } from './documentChanges';

export const CHANGE_PROMPT_TEXT = {
  modified: {
    title: '文件内容已变更',
    description: '在磁盘上的内容已更新，是否重新加载？',
    primary: '重新加载',
  },
  removed: {
    title: '文件已被删除',
    description: '该文件已不存在，是否关闭该标签页？',
    primary: '关闭标签页',
  },
} as const satisfies Record<ChangeKind, { title: string; description: string; primary: string }>;

export const CHANGE_PROMPT_LATER = '稍后';
