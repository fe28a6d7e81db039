import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import { heldBySameOrigin } from '@/markdown/diagramFrame';
import { DRAWER_PROPERTY } from '@/markdown/diagramDrawer';

describe('whom the drawing frame serves', () => {
  const page = { location: { origin: 'lorvane://localhost' } };
  const frameIn = (parent: object): Window =>
    ({ location: { origin: 'lorvane://localhost' }, parent }) as unknown as Window;
  // What a page of another origin looks like from inside the frame: its location is refused.
  const anotherOrigin = {
    get location(): Location {
      throw new DOMException('Blocked a frame from accessing a cross-origin frame.', 'SecurityError');
    },
  };

  test.each([
    ['a page of its own origin', () => frameIn(page), true],
    ['nobody: opened on its own', () => window, false],
    ['a page of another origin', () => frameIn(anotherOrigin), false],
    [
      'a page of another origin that shows where it is',
      () => frameIn({ location: { origin: 'http://127.0.0.1' } }),
      false,
    ],
  ])('held by %s: serves %s', (_name, frame, serves) => {
    expect(heldBySameOrigin(frame())).toBe(serves);
  });

  test('opened on its own it offers no drawer', () => {
    expect(DRAWER_PROPERTY in window).toBe(false);
  });
});

describe('the drawing frame’s page', () => {
  const policyOf = (file: string) =>
    /http-equiv="Content-Security-Policy"\s+content="([^"]+)"/.exec(
      readFileSync(join(__dirname, '../..', file), 'utf8'),
    )?.[1];

  test('takes the reader’s policy from the host’s header, never a copy of its own', () => {
    const policy = policyOf('index.html');
    expect(policy).toBeDefined();
    expect(policyOf('diagram-frame.html')).toBeUndefined();
    expect(policy).toMatch(/frame-src 'self';/);
    expect(policy).not.toMatch(/unsafe-eval/);
  });
});
