// The error line belongs to the tab that was in front when it appeared: closing that tab
// clears it, as does its close button (×).
import { watch, type Ref } from 'vue';
import type { ErrorSink } from '@/errors/errorSink';
import type { DocumentTab } from './tabs';

/** Whether an error that came with tab `owner` (null: none in front) stays with these tabs. */
export function errorOutlivesTabs(owner: string | null, tabs: readonly Pick<DocumentTab, 'id'>[]): boolean {
  return owner === null || tabs.some((tab) => tab.id === owner);
}

export function useErrorLine(
  errors: ErrorSink,
  activeId: Readonly<Ref<string | null>>,
  tabs: Readonly<Ref<readonly DocumentTab[]>>,
): void {
  let owner: string | null = null;
  watch(errors.message, (text) => {
    owner = text === '' ? null : activeId.value;
  });
  watch(
    () => tabs.value.map((tab) => tab.id),
    () => {
      if (errors.message.value !== '' && !errorOutlivesTabs(owner, tabs.value)) errors.clear();
    },
  );
}
