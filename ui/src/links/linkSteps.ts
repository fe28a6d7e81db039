// The command table's back and forward steps, made before the root's document links exist
// and joined to them once they do.
import type { HistoryDirection } from './linkHistory';

export interface LinkSteps {
  go(direction: HistoryDirection): void;
  attach(go: (direction: HistoryDirection) => void): void;
}

/** Steps that do nothing until `attach` names where they go. */
export function createLinkSteps(): LinkSteps {
  let target: ((direction: HistoryDirection) => void) | null = null;
  return {
    go: (direction) => target?.(direction),
    attach: (go) => (target = go),
  };
}
