// The system clipboard, as the page writes it.

// Taken at load (see markdown/findInPage.ts for why globals are never looked up later).
const clipboard = typeof navigator === 'undefined' ? undefined : navigator.clipboard;

export async function writeClipboard(text: string): Promise<void> {
  if (!clipboard) throw new Error('剪贴板不可用');
  await clipboard.writeText(text);
}
