import { describe, expect, test } from 'vitest';
import type { TextFileResult } from '@/ipc/records';
import { createLaunchDocument, type LaunchSource } from '@/startup/launchDocument';

function fileResult(path: string, content: string): TextFileResult {
  return { path, encoding: 'utf-8', content };
}

// A host whose launch file is `launch`, whose files change when a test says so, and which
// records every request.
function recordingHost(launch: string | null) {
  const asked: string[] = [];
  const files = new Map<string, string>([
    ['/docs/a.md', 'first'],
    ['/docs/b.md', 'other'],
  ]);
  let launchFile = launch;
  const source: LaunchSource = {
    takeLaunchFile: async () => {
      asked.push('take');
      const taken = launchFile;
      launchFile = null;
      return taken;
    },
    readTextFile: async (path) => {
      asked.push(`read ${path}`);
      const content = files.get(path);
      if (content === undefined) throw new Error(`无法读取 ${path}`);
      return fileResult(path, content);
    },
    fileSize: async (path) => {
      asked.push(`size ${path}`);
      const content = files.get(path);
      if (content === undefined) throw new Error(`无法读取 ${path}`);
      return new TextEncoder().encode(content).length;
    },
  };
  return { asked, files, source };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('the launch document asked for early', () => {
  test('the start sequence gets the early answers and the host is asked once for each', async () => {
    const host = recordingHost('/docs/a.md');
    const early = createLaunchDocument(host.source);
    early.start();
    early.start();
    await settle();
    expect(host.asked).toEqual(['take', 'size /docs/a.md', 'read /docs/a.md']);
    expect(await early.takeLaunchFile()).toBe('/docs/a.md');
    expect(await early.readTextFile('/docs/a.md')).toEqual(fileResult('/docs/a.md', 'first'));
    expect(host.asked).toEqual(['take', 'size /docs/a.md', 'read /docs/a.md']);
  });

  test('only the first read may use the early text; later reads see the file as it is then', async () => {
    const cases = [
      { name: 'the launch file read again', first: '/docs/a.md' },
      { name: 'another file read first', first: '/docs/b.md' },
    ];
    for (const { name, first } of cases) {
      const host = recordingHost('/docs/a.md');
      const early = createLaunchDocument(host.source);
      early.start();
      await settle();
      await early.readTextFile(first);
      host.files.set('/docs/a.md', 'changed');
      expect((await early.readTextFile('/docs/a.md')).content, name).toBe('changed');
    }
  });

  test('without a launch file, or before start, every request goes to the host', async () => {
    const host = recordingHost(null);
    const early = createLaunchDocument(host.source);
    early.start();
    await settle();
    expect(await early.takeLaunchFile()).toBeNull();
    expect(await early.takeLaunchFile()).toBeNull();
    expect(host.asked).toEqual(['take', 'take']);

    const notStarted = recordingHost('/docs/a.md');
    const late = createLaunchDocument(notStarted.source);
    expect(await late.takeLaunchFile()).toBe('/docs/a.md');
    expect(notStarted.asked).toEqual(['take']);
  });

  test('a failed early read is reported by the open that takes it, and by nothing before', async () => {
    const host = recordingHost('/docs/missing.md');
    const early = createLaunchDocument(host.source);
    early.start();
    await settle();
    const path = await early.takeLaunchFile();
    await expect(early.readTextFile(path!)).rejects.toThrow('无法读取 /docs/missing.md');
  });

  test('a read asked for before the launch file came back goes to the host', async () => {
    const host = recordingHost('/docs/a.md');
    const early = createLaunchDocument(host.source);
    early.start();
    expect((await early.readTextFile('/docs/b.md')).content).toBe('other');
    await settle();
    expect(host.asked).toEqual(['take', 'read /docs/b.md']);
  });
});

describe('the launch file’s size', () => {
  test.each([
    ['heard after it came', 'after'],
    ['heard at once when it came first', 'before'],
  ])('is %s, once', async (_name, listening) => {
    const host = recordingHost('/docs/a.md');
    const early = createLaunchDocument(host.source);
    const heard: number[] = [];
    if (listening === 'after') early.whenSized((bytes) => heard.push(bytes));
    early.start();
    await settle();
    if (listening === 'before') early.whenSized((bytes) => heard.push(bytes));
    expect(heard).toEqual([5]);
  });

  test.each([
    ['no launch file', null],
    ['a launch file that cannot be read', '/docs/missing.md'],
  ])('is never heard with %s', async (_name, launch) => {
    const host = recordingHost(launch);
    const early = createLaunchDocument(host.source);
    const heard: number[] = [];
    early.whenSized((bytes) => heard.push(bytes));
    early.start();
    await settle();
    expect(heard).toEqual([]);
  });
});
