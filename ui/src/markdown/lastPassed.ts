// Headings are in document order and their tops only grow, so which of them a line has passed
// is a prefix of the list: a binary search finds its end with a few measurements, however long
// the outline.

/** The last index below `count` for which `passed` holds, given it holds for a prefix; or -1. */
export function lastPassed(count: number, passed: (index: number) => boolean): number {
  let found = -1;
  for (let low = 0, high = count - 1; low <= high;) {
    const middle = (low + high) >>> 1;
    if (passed(middle)) {
      found = middle;
      low = middle + 1;
    } else high = middle - 1;
  }
  return found;
}
