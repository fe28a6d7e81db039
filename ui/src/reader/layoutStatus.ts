// While the rest of a long document is still being laid out after its first screen, the
// status bar says so, with how far it has got: "正在排版 63%".
import type { RenderPhase } from '@/markdown/documentRender';

export function layoutStatusText(
  phase: RenderPhase | undefined,
  slicesShown: number,
  progress: number,
): string {
  // Before the first screen the reader's own loading line speaks; after the end, nothing.
  if (phase !== 'rendering' || slicesShown === 0) return '';
  const percent = Math.min(99, Math.max(0, Math.floor(progress * 100)));
  return `正在排版 ${percent}%`;
}
