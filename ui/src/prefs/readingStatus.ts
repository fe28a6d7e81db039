// The status bar's summary of how the document is being read.
import { readerWidthLabel, type ReaderWidthMode } from './themes';

export const CARE_STATUS_PART = '关怀';

export function readingStatusLabel(
  careMode: boolean,
  widthMode: ReaderWidthMode,
  zoomPercent: number,
): string {
  const parts = [readerWidthLabel(widthMode), `${zoomPercent}%`];
  if (careMode) parts.unshift(CARE_STATUS_PART);
  return parts.join(' · ');
}
