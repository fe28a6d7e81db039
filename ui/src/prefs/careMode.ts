// Care mode: large, high-contrast reading in one step, and back. What it changes goes through
// a `PreferenceAccess`, so every change is applied and saved exactly as a user's own would be.
import { isRecord, persistedRecord, readText, removeKey, STORAGE_KEYS, writeText } from '@/storage/persisted';
import { setRootAttribute } from './rootAttributes';
import {
  CARE_COLOR_THEME,
  DEFAULT_COLOR_THEME,
  DEFAULT_READER_WIDTH,
  isColorThemeId,
  isReaderWidthMode,
  type ColorThemeId,
  type ReaderWidthMode,
} from './themes';
import { clampZoom, ZOOM_MAX } from './zoom';

/** The live preferences as care mode reads and changes them. */
export interface PreferenceAccess {
  getColorTheme(): ColorThemeId;
  /** Sets, applies and saves the theme; unlike the menu's choice it never ends care mode. */
  setColorTheme(id: ColorThemeId): void;
  getWidthMode(): ReaderWidthMode;
  setWidthMode(mode: ReaderWidthMode): void;
  getZoomPercent(): number;
  setZoomPercent(value: number): void;
}

/** What care mode replaced, so that leaving it can put it back. */
export interface CareSnapshot {
  colorTheme: ColorThemeId;
  widthMode: ReaderWidthMode;
  zoomPercent: number;
}

// The larger type comes from the root font size; this bump is on top of it.
const CARE_ZOOM_BUMP = 15;
const CARE_NARROW_WIDTHS: readonly ReaderWidthMode[] = ['compact', 'standard'];
const CARE_WIDTH: ReaderWidthMode = 'fit';

/** The snapshot a stored value holds, or null; a field of a foreign shape reads as its default. */
export function parseCareSnapshot(stored: unknown): CareSnapshot | null {
  if (!isRecord(stored)) return null;
  return {
    colorTheme: isColorThemeId(stored.colorTheme) ? stored.colorTheme : DEFAULT_COLOR_THEME,
    widthMode: isReaderWidthMode(stored.widthMode) ? stored.widthMode : DEFAULT_READER_WIDTH,
    zoomPercent: clampZoom(stored.zoomPercent),
  };
}

const careSnapshotRecord = persistedRecord<CareSnapshot | null>(STORAGE_KEYS.careSnapshot, parseCareSnapshot);

export function readCareFlag(): boolean {
  return readText(STORAGE_KEYS.careMode) === '1';
}

function markCare(on: boolean): void {
  setRootAttribute('data-care', on ? 'on' : 'off');
  writeText(STORAGE_KEYS.careMode, on ? '1' : '0');
}

export function enterCareMode(access: PreferenceAccess): void {
  // Entering again while on keeps the first snapshot, so one exit always returns to before.
  if (!readCareFlag()) {
    careSnapshotRecord.save({
      colorTheme: access.getColorTheme(),
      widthMode: access.getWidthMode(),
      zoomPercent: access.getZoomPercent(),
    });
  }
  markCare(true);
  if (access.getColorTheme() !== CARE_COLOR_THEME) access.setColorTheme(CARE_COLOR_THEME);
  if (CARE_NARROW_WIDTHS.includes(access.getWidthMode())) access.setWidthMode(CARE_WIDTH);
  const zoom = access.getZoomPercent();
  const target = Math.min(ZOOM_MAX, zoom + CARE_ZOOM_BUMP);
  if (target !== zoom) access.setZoomPercent(target);
}

export function leaveCareMode(access: PreferenceAccess): void {
  const snapshot = careSnapshotRecord.load();
  markCare(false);
  if (!snapshot) return;
  access.setColorTheme(snapshot.colorTheme);
  access.setWidthMode(snapshot.widthMode);
  access.setZoomPercent(snapshot.zoomPercent);
  removeKey(STORAGE_KEYS.careSnapshot);
}

/**
 * Puts care mode back on at start when it was on at the last run; returns whether it is on.
 * Width and zoom were saved with care mode's values when it was entered, so only the
 * attribute and the theme need restoring.
 */
export function applyCareModeAtStartup(access: PreferenceAccess): boolean {
  if (!readCareFlag()) {
    // The root always says which way care mode is, so the sheets never see it unset.
    setRootAttribute('data-care', 'off');
    return false;
  }
  markCare(true);
  if (access.getColorTheme() !== CARE_COLOR_THEME) access.setColorTheme(CARE_COLOR_THEME);
  return true;
}
