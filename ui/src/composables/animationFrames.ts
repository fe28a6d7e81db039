// The page's animation frames, taken at load and bound to the window (the web view refuses a
// frame request made through any other receiver). Without frames (jsdom), a 16 ms timer.

export interface AnimationFrames {
  request: (callback: () => void) => number;
  cancel: (handle: number) => void;
}

export const animationFrames: AnimationFrames =
  typeof window.requestAnimationFrame === 'function'
    ? {
        request: window.requestAnimationFrame.bind(window),
        cancel: window.cancelAnimationFrame.bind(window),
      }
    : {
        request: (callback) => window.setTimeout(callback, 16),
        cancel: (handle) => window.clearTimeout(handle),
      };
