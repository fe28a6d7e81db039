// The colour themes and reading widths the user can choose from, in menu order. Stored values
// are only ever trusted after passing one of the guards below, because they end up in
// attribute values and class names.

export const COLOR_THEMES = [
  { id: 'system', label: '跟随系统' },
  { id: 'cloud-light', label: '云端浅色' },
  { id: 'space-dark', label: '深空深色' },
  { id: 'warm-eye', label: '护眼暖色' },
  { id: 'high-contrast', label: '高对比' },
  { id: 'forest', label: '墨绿书房' },
] as const;

export type ColorThemeId = (typeof COLOR_THEMES)[number]['id'];

export const DEFAULT_COLOR_THEME: ColorThemeId = 'system';
export const CARE_COLOR_THEME: ColorThemeId = 'high-contrast';

export function isColorThemeId(value: unknown): value is ColorThemeId {
  return COLOR_THEMES.some((theme) => theme.id === value);
}

export const READER_WIDTHS = [
  { id: 'compact', label: '紧凑' },
  { id: 'standard', label: '标准' },
  { id: 'relaxed', label: '宽松' },
  { id: 'fit', label: '适应窗口' },
  { id: 'full', label: '无上限' },
] as const;

export type ReaderWidthMode = (typeof READER_WIDTHS)[number]['id'];

export const DEFAULT_READER_WIDTH: ReaderWidthMode = 'fit';

export function isReaderWidthMode(value: unknown): value is ReaderWidthMode {
  return READER_WIDTHS.some((width) => width.id === value);
}

export function readerWidthLabel(mode: ReaderWidthMode): string {
  return READER_WIDTHS.find((width) => width.id === mode)?.label ?? '';
}

/** The reader page's class for a width; the page's stylesheet keys the maximum width on it. */
export function readerWidthClass(mode: ReaderWidthMode): string {
  return `reader-page--width-${mode}`;
}
