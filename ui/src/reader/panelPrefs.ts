// Which side panels are shown and how wide they are.
import { isRecord, persistedRecord, STORAGE_KEYS } from '@/storage/persisted';

export const PANEL_WIDTH_MIN = 140;
export const PANEL_WIDTH_MAX = 480;
export const PANEL_WIDTH_DEFAULT = 220;

export interface PanelPrefs {
  fileTree: boolean;
  toc: boolean;
  fileTreeWidth: number;
  tocWidth: number;
}

/** A whole pixel width within the panel limits; anything but a finite number gives the default. */
export function clampPanelWidth(width: unknown): number {
  if (typeof width !== 'number' || !Number.isFinite(width)) return PANEL_WIDTH_DEFAULT;
  return Math.min(PANEL_WIDTH_MAX, Math.max(PANEL_WIDTH_MIN, Math.round(width)));
}

export function parsePanelPrefs(stored: unknown): PanelPrefs {
  const value = isRecord(stored) ? stored : {};
  return {
    fileTree: value.fileTree !== false,
    toc: value.toc !== false,
    fileTreeWidth: clampPanelWidth(value.fileTreeWidth),
    tocWidth: clampPanelWidth(value.tocWidth),
  };
}

export const panelPrefsRecord = persistedRecord<PanelPrefs>(
  STORAGE_KEYS.panelPrefs,
  parsePanelPrefs,
  (prefs) => ({
    fileTree: prefs.fileTree,
    toc: prefs.toc,
    fileTreeWidth: clampPanelWidth(prefs.fileTreeWidth),
    tocWidth: clampPanelWidth(prefs.tocWidth),
  }),
);
