// Typed injection that fails loudly: a component used outside the root that provides its
// stores is a wiring fault, not a state to draw around.
import { inject, type InjectionKey } from 'vue';

export function injected<T>(key: InjectionKey<T>): T {
  const value = inject(key);
  if (value === undefined) throw new Error(`${String(key.description ?? key.toString())} is not provided`);
  return value;
}
