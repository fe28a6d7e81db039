// The markdown-it plugins the page uses ship without types of their own.
declare module 'markdown-it-footnote' {
  import type { PluginSimple } from 'markdown-it';
  const plugin: PluginSimple;
  export default plugin;
}

declare module 'markdown-it-emoji' {
  import type { PluginWithOptions } from 'markdown-it';
  export interface EmojiOptions {
    defs?: Record<string, string>;
    enabled?: string[];
    shortcuts?: Record<string, string | string[]>;
  }
  export const light: PluginWithOptions<EmojiOptions>;
  export const full: PluginWithOptions<EmojiOptions>;
  export const bare: PluginWithOptions<EmojiOptions>;
}
