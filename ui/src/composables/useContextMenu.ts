// Menus that close when the user presses anywhere else. `useOutsidePress` is the one listener
// for that; `useContextMenu` is the state of a menu opened at the pointer on top of it.
import { onScopeDispose, ref, shallowRef, type Ref } from 'vue';

export interface OutsidePressOptions {
  /** The event that counts as a press: a mouse button going down (caught before anything else) or a click. */
  press: 'mousedown' | 'click';
  /** Whether the window losing focus closes too. */
  closeOnBlur: boolean;
  /** Elements outside the menu that do not count, such as the button that toggles it. */
  ignore?: string;
}

/** Calls `onOutside` on presses outside `element` while attached; detached with its scope. */
export function useOutsidePress(
  element: Ref<HTMLElement | null>,
  onOutside: () => void,
  options: OutsidePressOptions,
) {
  const capture = options.press === 'mousedown';
  let attached = false;

  function onPress(event: Event): void {
    const target = event.target;
    if (!(target instanceof Node)) {
      if (options.press === 'click') return;
    } else {
      if (element.value?.contains(target)) return;
      if (options.ignore && target instanceof Element && target.closest(options.ignore)) return;
    }
    onOutside();
  }

  function attach(): void {
    if (attached) return;
    attached = true;
    document.addEventListener(options.press, onPress, capture);
    if (options.closeOnBlur) window.addEventListener('blur', onOutside);
  }

  function detach(): void {
    if (!attached) return;
    attached = false;
    document.removeEventListener(options.press, onPress, capture);
    if (options.closeOnBlur) window.removeEventListener('blur', onOutside);
  }

  onScopeDispose(detach);
  return { attach, detach };
}

/** A menu opened at the pointer with `T` to say what for; a press elsewhere, Escape or leaving the window closes it. */
export function useContextMenu<T extends { x: number; y: number }>() {
  const menu = shallowRef<T | null>(null);
  const element = ref<HTMLElement | null>(null);
  const outside = useOutsidePress(element, close, { press: 'mousedown', closeOnBlur: true });

  // Escape closes it too.
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') close();
  };

  function open(at: T): void {
    outside.attach();
    if (!menu.value) document.addEventListener('keydown', onKey);
    menu.value = at;
  }

  function close(): void {
    if (!menu.value) return;
    menu.value = null;
    outside.detach();
    document.removeEventListener('keydown', onKey);
  }
  onScopeDispose(() => document.removeEventListener('keydown', onKey));

  /** The menu element's template ref. */
  const bindElement = (made: unknown) => void (element.value = made instanceof HTMLElement ? made : null);

  return { menu, element, bindElement, open, close };
}
