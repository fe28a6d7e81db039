// The page's one export progress state: whether an export runs and how far the status bar
// shows it. The percentage is the page's own pacing, not the browser's real progress.
import { computed, ref } from 'vue';
import { progressLabel } from './messages';

export const exportBusy = ref(false);
export const exportPercent = ref<number | null>(null);

/** The status bar's label while an export runs; empty otherwise. */
export const exportActivity = computed(() =>
  exportBusy.value && exportPercent.value !== null ? progressLabel(exportPercent.value) : '',
);

export function setExportPercent(value: number): void {
  exportPercent.value = Math.min(100, Math.max(0, Math.round(value)));
}

export type Sleep = (ms: number) => Promise<void>;

export const sleep: Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Moves the percentage from `from` to `to` over about `durationMs`, in at least four steps. */
export async function animateExportPercent(
  from: number,
  to: number,
  durationMs: number,
  wait: Sleep = sleep,
): Promise<void> {
  const steps = Math.max(4, Math.round(durationMs / 120));
  for (let i = 1; i <= steps; i++) {
    setExportPercent(from + ((to - from) * i) / steps);
    await wait(durationMs / steps);
  }
}
