// The error line belongs to the tab that was in front when it appeared: closing that tab
// clears it, as does its close button (×).
import { watch, type Ref } from 'vue';
import type { DocumentTab } from './tabs';

/** The tab an error belongs to, given the tabs now; whether the error should stay. */
export function errorOutlivesTabs(owner: string | null, tabs: readonly Pick<DocumentTab, 'id'>[]): boolean {
  return owner === null || tabs.some((tab) => tab.id === owner);
}

export function useErrorLine(
  error: Ref<string>,
  activeId: Readonly<Ref<string | null>>,
  tabs: Readonly<Ref<readonly DocumentTab[]>>,
): void {
  let owner: string | null = null;
  watch(error, (text) => {
    owner = text === '' ? null : activeId.value;
  });
  watch(
    () => tabs.value.map((tab) => tab.id),
    () => {
      if (error.value !== '' && !errorOutlivesTabs(owner, tabs.value)) error.value = '';
    },
  );
}
