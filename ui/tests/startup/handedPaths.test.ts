import { describe, expect, test } from 'vitest';
import { createHandedPaths, type PathsSink } from '@/startup/handedPaths';

function withHost() {
  let arrive: PathsSink = () => {
    throw new Error('not listening');
  };
  const handed = createHandedPaths((arrived) => {
    arrive = arrived;
  });
  return { handed, send: (paths: string[]) => arrive(paths) };
}

describe('handed paths', () => {
  test('what arrives before the reader takes it waits, in order, and later ones go straight on', () => {
    const { handed, send } = withHost();
    handed.start();
    send(['/docs/a.md']);
    send(['/docs/b.md', '/notes']);
    const got: string[][] = [];
    const stop = handed.take((paths) => got.push(paths));
    expect(got).toEqual([['/docs/a.md'], ['/docs/b.md', '/notes']]);
    send(['/docs/c.md']);
    expect(got).toEqual([['/docs/a.md'], ['/docs/b.md', '/notes'], ['/docs/c.md']]);
    stop();
    send(['/docs/d.md']);
    expect(got).toHaveLength(3);
    // A reader made again takes what came while there was none.
    const again: string[][] = [];
    handed.take((paths) => again.push(paths));
    expect(again).toEqual([['/docs/d.md']]);
  });

  test('listens once however often it is started', () => {
    let listens = 0;
    const handed = createHandedPaths(() => {
      listens += 1;
    });
    handed.start();
    handed.start();
    expect(listens).toBe(1);
  });
});
