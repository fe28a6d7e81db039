// The markdown-it plugins the page uses ship without types of their own.
declare module 'markdown-it-footnote' {
  import type { PluginSimple } from 'markdown-it';
  const plugin: PluginSimple;
  export default plugin;
}

declare module 'markdown-it-emoji/lib/bare.mjs' {
  import type { PluginWithOptions } from 'markdown-it';
  const plugin: PluginWithOptions<{
    defs: Readonly<Record<string, string>>;
    shortcuts: Record<string, string | string[]>;
    enabled: string[];
  }>;
  export default plugin;
}
