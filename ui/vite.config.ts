import { readFileSync } from 'node:fs';
import { fileURLToPath, URL } from 'node:url';
import { defineConfig } from 'vitest/config';
import vue from '@vitejs/plugin-vue';
import type { Plugin } from 'vite';

// The version is written once, in VERSION at the top of the tree; package.json must agree, so
// npm's idea of the version is never a second one.
function productVersion(): string {
  const version = readFileSync(new URL('../VERSION', import.meta.url), 'utf8').trim();
  const pkg = JSON.parse(readFileSync(new URL('./package.json', import.meta.url), 'utf8')) as {
    version: string;
  };
  if (pkg.version !== version) {
    throw new Error(`ui/package.json has version ${pkg.version}, VERSION has ${version}; they must agree`);
  }
  return version;
}

// The diagram drawing frame draws with none of the reader's styles, and each sheet the diagram
// library adds there rebuilds the frame's style rules, so the frame's page links no sheet (the
// build links the one shared sheet into every page).
function drawingFrameWithoutStyles(): Plugin {
  return {
    name: 'drawing-frame-without-styles',
    transformIndexHtml: {
      order: 'post',
      handler: (html, context) =>
        context.filename.endsWith('diagram-frame.html')
          ? html.replace(/\s*<link rel="stylesheet"[^>]*>/g, '')
          : html,
    },
  };
}

export default defineConfig({
  plugins: [vue(), drawingFrameWithoutStyles()],
  define: { __LORVANE_VERSION__: JSON.stringify(productVersion()) },
  base: '/',
  resolve: {
    alias: { '@': fileURLToPath(new URL('./src', import.meta.url)) },
  },
  build: {
    // The host serves these files from a table inside the binary; fixed names keep the
    // table small and the entry document stable.
    outDir: 'dist',
    assetsDir: 'assets',
    modulePreload: { polyfill: false },
    cssCodeSplit: false,
    rollupOptions: {
      // The diagram library draws in a frame of its own page.
      input: {
        index: fileURLToPath(new URL('./index.html', import.meta.url)),
        'diagram-frame': fileURLToPath(new URL('./diagram-frame.html', import.meta.url)),
      },
      output: {
        entryFileNames: (chunk) => (chunk.name === 'index' ? 'assets/index.js' : 'assets/[name].js'),
        chunkFileNames: 'assets/[name].js',
        assetFileNames: 'assets/[name][extname]',
        // The engine in a chunk of its own lets a benchmark render with plain markdown-it
        // inside the same web view.
        manualChunks: (id) => (id.includes('/node_modules/markdown-it/') ? 'markdown-it' : undefined),
      },
    },
  },
  // The render worker is one file of its own, named like the other assets.
  worker: {
    format: 'es',
    rollupOptions: { output: { entryFileNames: 'assets/[name].js', chunkFileNames: 'assets/[name].js' } },
  },
  test: {
    environment: 'jsdom',
    include: ['tests/**/*.test.ts'],
  },
});
