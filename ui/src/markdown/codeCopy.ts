// The copy button of code blocks drawn as static markup: one click handler for every block of a
// list, which copies the block's code as text and shows the copied state on that button a while.

/** How long the button shows the copied state after a successful copy. */
export const COPIED_MS = 1600;

export type CopyState = 'ready' | 'copied';

export const COPY_BUTTON_LABELS: Record<CopyState, string> = { ready: '复制代码', copied: '已复制' };

const ICON_SHAPES: Record<CopyState, string> = {
  ready:
    '<rect x="8" y="8" width="12" height="12" rx="2.5"></rect>' +
    '<path d="M16 8V6.5A2.5 2.5 0 0 0 13.5 4h-7A2.5 2.5 0 0 0 4 6.5v7A2.5 2.5 0 0 0 6.5 16H8"></path>',
  copied: '<path d="M5 12.5l4.5 4.5L19 7.5"></path>',
};

/** The button's line icon, drawn in the text colour like the page's other icons. */
export function copyIconMarkup(state: CopyState): string {
  return (
    '<svg width="16" height="16" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" ' +
    `stroke-linecap="round" stroke-linejoin="round" aria-hidden="true">${ICON_SHAPES[state]}</svg>`
  );
}

function showState(button: Element, state: CopyState): void {
  button.setAttribute('title', COPY_BUTTON_LABELS[state]);
  button.setAttribute('aria-label', COPY_BUTTON_LABELS[state]);
  button.innerHTML = copyIconMarkup(state);
}

const copiedTimers = new WeakMap<Element, ReturnType<typeof setTimeout>>();

function showCopied(button: Element): void {
  clearTimeout(copiedTimers.get(button));
  showState(button, 'copied');
  copiedTimers.set(
    button,
    setTimeout(() => {
      copiedTimers.delete(button);
      showState(button, 'ready');
    }, COPIED_MS),
  );
}

/**
 * A click in a code block: on its copy button, the code goes to the clipboard as the text it was
 * written as (the highlighted markup's text is exactly the fence's content).
 */
export async function handleCodeBlockClick(event: MouseEvent): Promise<void> {
  const target = event.target instanceof Element ? event.target : null;
  const button = target?.closest('.md-code-copy');
  const code = button?.closest('.md-code-block')?.querySelector('.md-code-pre > code');
  if (!button || !code) return;
  try {
    await navigator.clipboard.writeText(code.textContent ?? '');
  } catch {
    // A refused clipboard leaves the button as it is; nothing else is reported.
    return;
  }
  showCopied(button);
}
