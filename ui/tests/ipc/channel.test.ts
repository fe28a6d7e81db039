// The channel with a stand-in host that answers as the real one does: commands with the JSON
// text of their value, shell calls with plain values.
import { describe, expect, it, vi } from 'vitest';

const host = vi.hoisted(() => {
  const state = { answer: (_message: unknown): Promise<unknown> => Promise.resolve('null') };
  Object.assign(window, {
    webkit: { messageHandlers: { lorvane: { postMessage: (m: unknown) => state.answer(m) } } },
    __lorvaneHost: { platform: 'linux' },
  });
  return state;
});

import { HostError, invoke, shellCall } from '@/ipc/channel';

describe('command answers', () => {
  it('keeps the order of every record key as the host wrote it', async () => {
    // Neither alphabetical nor the same in the two records.
    const text =
      '{"kind":"dir","name":"w","path":"/w","children":[{"path":"/w/b.md","kind":"file","name":"b.md","childrenLoaded":true}],' +
      '"childrenLoaded":true,"expandable":true,"pendingDirPaths":["/w/z","/w/a"]}';
    host.answer = () => Promise.resolve(text);
    const node = await invoke<Record<string, unknown>>('scan_workspace_root', { root: '/w' });
    expect(Object.keys(node)).toEqual([
      'kind',
      'name',
      'path',
      'children',
      'childrenLoaded',
      'expandable',
      'pendingDirPaths',
    ]);
    expect(Object.keys((node.children as object[])[0]!)).toEqual(['path', 'kind', 'name', 'childrenLoaded']);
    expect(JSON.stringify(node)).toBe(text);
  });

  it.each([
    ['null', null],
    ['"a\\u0000b.md"', 'a\u0000b.md'],
    ['[]', []],
    ['{"content":"正文\\n"}', { content: '正文\n' }],
  ])('reads the value of %s', async (text, value) => {
    host.answer = () => Promise.resolve(text);
    await expect(invoke('read_text_file', { path: '/x' })).resolves.toEqual(value);
  });

  it.each([
    ['a value the web view built itself', { is_file: true }],
    ['no answer at all', undefined],
    ['text that is not JSON', '{"kind":'],
  ])('refuses %s with a message of its own', async (_, answer) => {
    host.answer = () => Promise.resolve(answer);
    const failure = invoke('path_metadata', { path: '/x' });
    await expect(failure).rejects.toBeInstanceOf(HostError);
    await expect(failure).rejects.toThrow('无法读取主程序的应答');
  });

  it("passes the host's rejection on unchanged", async () => {
    host.answer = () => Promise.reject(new Error('不是有效文件: /x\\0.md'));
    await expect(invoke('read_text_file', { path: '/x' })).rejects.toThrow(
      new HostError('不是有效文件: /x\\0.md'),
    );
  });
});

describe('shell answers', () => {
  it('are plain values, not text to parse', async () => {
    host.answer = () => Promise.resolve('/home/u/a.md');
    await expect(shellCall('dialog.open', {})).resolves.toBe('/home/u/a.md');
  });
});

describe('the depth guard', () => {
  function nested(levels: number): unknown {
    let value: unknown = 1;
    for (let i = 0; i < levels; i++) value = i % 2 ? { k: value } : [value];
    return value;
  }

  it('refuses what nests deeper than the host takes, before posting, so the call settles', async () => {
    const posted: unknown[] = [];
    host.answer = (m) => (posted.push(m), Promise.resolve('null'));
    // The envelope and the argument record are two levels of the host's limit.
    await expect(invoke('read_text_file', { path: nested(63) })).resolves.toBeNull();
    for (const levels of [64, 50_000]) {
      const failure = invoke('read_text_file', { path: nested(levels) });
      await expect(failure).rejects.toBeInstanceOf(HostError);
      await expect(failure).rejects.toThrow('消息的参数嵌套过深');
    }
    await expect(shellCall('menu.set', { menus: nested(70) })).rejects.toThrow('消息的参数嵌套过深');
    expect(posted).toHaveLength(1);
  });

  it('refuses an object with more keys than the host takes, and takes a long list', async () => {
    const posted: unknown[] = [];
    host.answer = (m) => (posted.push(m), Promise.resolve('null'));
    const keys = (count: number) =>
      Object.fromEntries(Array.from({ length: count }, (_, i) => [`id-${i}`, true]));
    await expect(shellCall('menu.set_checked', { checks: keys(4096) })).resolves.toBe('null');
    await expect(shellCall('menu.set_checked', { checks: keys(100_000) })).rejects.toThrow(
      '消息的参数中某个对象的键过多（至多 4096 个）',
    );
    const paths = Array.from({ length: 10_000 }, (_, i) => `/d/${i}.md`);
    await expect(invoke('sync_document_watch', { paths })).resolves.toBeNull();
    expect(posted).toHaveLength(2);
  });

  it('ends on a value that contains itself', async () => {
    const loop: Record<string, unknown> = {};
    loop.self = loop;
    await expect(shellCall('menu.set', { menus: [loop] })).rejects.toThrow('消息的参数嵌套过深');
  });
});
