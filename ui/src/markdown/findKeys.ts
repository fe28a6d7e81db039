// Which keys in the find field change its text or its caret (and so need the caret there).

const EDITING_KEYS = new Set([
  'Backspace',
  'Delete',
  'ArrowLeft',
  'ArrowRight',
  'Home',
  'End',
  // An input method about to compose.
  'Process',
]);

/** Whether a key pressed in a text field edits it; copying (Ctrl/⌘+C) keeps the match to copy. */
export function keyEditsText(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey'>): boolean {
  if (event.key.length === 1) return !((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'c');
  return EDITING_KEYS.has(event.key);
}
