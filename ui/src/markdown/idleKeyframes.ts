// Mermaid writes keyframes for animated edges into every drawing's style sheet. A sheet with
// keyframes makes the browser restyle the whole page when it arrives (close to a second on a
// long document), so they are kept only for a drawing that animates something.

/** A keyframes block: its header and up to one level of nested blocks. */
const KEYFRAMES = /@(?:-webkit-)?keyframes\s+[^{]*\{(?:[^{}]*\{[^{}]*\})*[^{}]*\}/gi;
/** Mermaid's own rules for its edge animation classes, which apply only to elements with them. */
const EDGE_ANIMATION_RULES = /[^{}]*\.edge-animation-(?:slow|fast)[^{}]*\{[^{}]*\}/g;

/** Whether a drawing, given its sheets' text without keyframes, animates anything. */
function animates(drawing: Element, sheetsWithoutKeyframes: string): boolean {
  if (drawing.querySelector('[class*="edge-animation-"], [style*="animation"]')) return true;
  return /animation/i.test(sheetsWithoutKeyframes.replace(EDGE_ANIMATION_RULES, ''));
}

/** Drops the keyframes from the drawing's style elements when nothing in it animates. */
export function dropIdleKeyframes(drawing: Element): void {
  const styles = [...drawing.querySelectorAll('style')];
  const texts = styles.map((style) => style.textContent ?? '');
  if (!texts.some((text) => /@(?:-webkit-)?keyframes/i.test(text))) return;
  if (animates(drawing, texts.map((text) => text.replace(KEYFRAMES, '')).join('\n'))) return;
  styles.forEach((style, index) => {
    style.textContent = texts[index]!.replace(KEYFRAMES, '');
  });
}
