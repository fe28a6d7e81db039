/// <reference types="vite/client" />

declare module '*.vue' {
  import type { DefineComponent } from 'vue';
  const component: DefineComponent<object, object, unknown>;
  export default component;
}

/** The product's version, from the tree's VERSION file at build time. */
declare const __LORVANE_VERSION__: string;
