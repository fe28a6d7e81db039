// The window's title names the document in front, so task switchers and window lists show
// which one it is: "文件名 — Lorvane", or the product's name alone with none.
import { watch } from 'vue';
import { isDesktopShell } from '@/ipc/channel';
import { windowOps } from '@/ipc/shell';
import { fileNameOf } from '@/paths/documentFiles';
import { PRODUCT_NAME } from '@/product/product';

export function windowTitleFor(activePath: string): string {
  return activePath === '' ? PRODUCT_NAME : `${fileNameOf(activePath)} — ${PRODUCT_NAME}`;
}

/** Keeps the shell's window title on the active document's; nothing outside the shell. */
export function useWindowTitle(
  activePath: () => string,
  setTitle: (title: string) => Promise<unknown> = windowOps.setTitle,
): void {
  if (!isDesktopShell()) return;
  watch(
    () => windowTitleFor(activePath()),
    (title) => void setTitle(title).catch(() => {}),
    { immediate: true },
  );
}
