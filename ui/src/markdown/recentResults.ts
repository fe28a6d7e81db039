// Keeps the results of the last few calls of a costly pure function. Switching between open
// documents asks for the same few results again and again; each costs a full parse.

/** `compute` with its last `capacity` results kept, found again by equal arguments. */
export function rememberRecent<A extends unknown[], R>(
  compute: (...args: A) => R,
  capacity: number,
): (...args: A) => R {
  const entries: { args: A; result: R }[] = [];
  return (...args: A): R => {
    const index = entries.findIndex(
      (entry) => entry.args.length === args.length && entry.args.every((value, i) => value === args[i]),
    );
    if (index >= 0) {
      const [hit] = entries.splice(index, 1);
      entries.unshift(hit!);
      return hit!.result;
    }
    const result = compute(...args);
    entries.unshift({ args, result });
    if (entries.length > capacity) entries.pop();
    return result;
  };
}
