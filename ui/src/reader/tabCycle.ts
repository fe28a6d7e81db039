// Ctrl+Tab and Ctrl+PageDown go to the next tab, with Shift or PageUp to the one before,
// round from the last to the first.
import type { DocumentTab } from './tabs';

export type TabStep = 1 | -1;

/** The id of the tab `step` away from the active one; null with fewer than two tabs. */
export function neighbourTabId(
  tabs: readonly Pick<DocumentTab, 'id'>[],
  activeId: string | null,
  step: TabStep,
): string | null {
  if (tabs.length < 2) return null;
  const index = tabs.findIndex((tab) => tab.id === activeId);
  if (index < 0) return tabs[0]!.id;
  return tabs[(index + step + tabs.length) % tabs.length]!.id;
}
