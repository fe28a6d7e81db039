// Page-wide behaviour the desktop shell adds: moving the frameless window from its drag
// regions, and handing certain link clicks to the default browser.
import { isDesktopShell, shellCall } from './channel';
import { hasScheme, OPENER_SCHEMES } from './linkSchemes';
import { openUrl } from './shell';

const DRAG_REGION_ATTRIBUTE = 'data-drag-region';

/**
 * True when a press at `target` should move the window instead of reaching the page. The
 * marker in its plain form covers the marked element itself, not what it contains, so a
 * logo, a label or a button inside a marked block stays the page's.
 */
export function isDragRegionTarget(target: EventTarget | null): boolean {
  return target instanceof Element && target.hasAttribute(DRAG_REGION_ATTRIBUTE);
}

/**
 * The link a click should hand to the desktop: a primary click without Alt or Meta, not
 * already handled, on a link that targets a new window or is clicked with Ctrl or Shift,
 * whose scheme is http, https, mailto or tel.
 */
export function externalLinkForClick(event: MouseEvent): string | null {
  if (event.defaultPrevented || event.button !== 0 || event.altKey || event.metaKey) return null;
  if (!(event.target instanceof Element)) return null;
  const link = event.target.closest('a');
  if (!link) return null;
  const href = link.getAttribute('href')?.trim() ?? '';
  const newWindow = link.getAttribute('target') === '_blank';
  if (!newWindow && !event.ctrlKey && !event.shiftKey) return null;
  return hasScheme(href, OPENER_SCHEMES) ? href : null;
}

/** Installs both behaviours once, inside the desktop shell only. */
export function installWindowBehaviour(): void {
  if (!isDesktopShell()) return;
  document.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || !isDragRegionTarget(event.target)) return;
    event.preventDefault();
    if (event.detail === 2) {
      void shellCall('window.toggle_maximize').catch(() => {});
    } else {
      void shellCall('window.start_dragging').catch(() => {});
    }
  });
  // Listening on the window in the bubble phase lets the page's own handlers run first.
  window.addEventListener('click', (event) => {
    const url = externalLinkForClick(event);
    if (!url) return;
    event.preventDefault();
    void openUrl(url).catch(() => {});
  });
}
