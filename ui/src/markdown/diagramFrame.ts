// The drawing frame's own script. It offers its drawer only to the reader's page that holds it
// (a parent of the same origin); opened on its own or inside another origin's page it offers
// nothing and loads nothing. The library is loaded once, when the frame starts.
import type { Mermaid } from 'mermaid';
import { DRAWER_PROPERTY, type DiagramDrawer, type DiagramTheme, type DrawResult } from './diagramDrawer';
import { mermaidConfig } from './mermaidConfig';

/** Whether `frame` is held by a page of its own origin. */
export function heldBySameOrigin(frame: Window): boolean {
  if (frame.parent === frame) return false;
  try {
    return frame.parent.location.origin === frame.location.origin;
  } catch {
    // Another origin's page: reading its location is refused.
    return false;
  }
}

function firstLine(reason: unknown): string {
  const text = reason instanceof Error ? reason.message : String(reason);
  return (text.split('\n').find((line) => line.trim() !== '') ?? 'error').trim().slice(0, 200);
}

const THEMES: readonly DiagramTheme[] = ['default', 'dark'];

function makeDrawer(): DiagramDrawer {
  const loading: Promise<Mermaid> = import('mermaid').then((module) => module.default);
  let nextId = 1;
  const drawOne = async (source: string, theme: DiagramTheme): Promise<DrawResult> => {
    try {
      if (typeof source !== 'string' || !THEMES.includes(theme)) throw new Error('bad request');
      const mermaid = await loading;
      mermaid.initialize(mermaidConfig(theme));
      const { svg } = await mermaid.render(`md-diagram-${nextId++}`, source);
      return { svg };
    } catch (reason) {
      return { error: firstLine(reason) };
    }
  };
  // One drawing at a time: the settings are the library's global state, and a drawing that
  // began in one theme must end in it.
  let previous: Promise<unknown> = Promise.resolve();
  return {
    ready: loading.then(() => undefined),
    draw(source: string, theme: DiagramTheme): Promise<DrawResult> {
      const drawing = previous.then(() => drawOne(source, theme));
      previous = drawing;
      return drawing;
    },
  };
}

if (heldBySameOrigin(window)) {
  Object.defineProperty(window, DRAWER_PROPERTY, { value: makeDrawer() });
}
