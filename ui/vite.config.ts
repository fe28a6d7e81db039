import { readFileSync } from 'node:fs';
import { fileURLToPath, URL } from 'node:url';
import { defineConfig } from 'vitest/config';
import vue from '@vitejs/plugin-vue';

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

export default defineConfig({
  plugins: [vue()],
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
      output: {
        entryFileNames: 'assets/index.js',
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
