// The rendered documents' services in the desktop shell or a plain browser.
import { isDesktopShell } from '@/ipc/channel';
import { DOCUMENT_LINK_SCHEMES, hasScheme } from '@/ipc/linkSchemes';
import { convertFileSrc, openUrl } from '@/ipc/shell';
import { openImagePreview } from '@/composables/imagePreview';
import type { MarkdownServices } from '@/markdown/services';
import { toFileUrl } from '@/paths/pagePaths';

// Taken at load, before any document is rendered (see markdown/findInPage.ts).
const openWindow: ((url: string, target: string, features: string) => unknown) | null =
  typeof window === 'undefined' ? null : window.open.bind(window);

export const hostMarkdownServices: MarkdownServices = {
  // Web and mail links go to the desktop's default program; every other link is ignored.
  openLink(url) {
    if (!hasScheme(url, DOCUMENT_LINK_SCHEMES)) return;
    if (isDesktopShell()) {
      // A failure of the opener service is not shown to the reader.
      openUrl(url).catch(() => {});
      return;
    }
    openWindow?.(url, '_blank', 'noopener,noreferrer');
  },
  imageUrl: (path) => (isDesktopShell() ? convertFileSrc(path) : toFileUrl(path)),
  previewImage: openImagePreview,
};
