// Small test-only programs under tests/e2e/tools/, compiled on first use into the build
// folder (never committed) and again whenever their source changes.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, renameSync, statSync } from 'node:fs';
import path from 'node:path';
import { repoRoot } from './environment.mjs';

const toolsDir = path.join(repoRoot, 'tests/e2e/tools');
const outDir = path.join(repoRoot, 'build/e2e-tools');

function pkgConfig(...args) {
  return execFileSync('pkg-config', args).toString().trim().split(/\s+/).filter(Boolean);
}

/** The path of the built tool `name` (from tools/<name>.c, a GTK 3 program). */
export function buildTool(name) {
  const source = path.join(toolsDir, `${name}.c`);
  const output = path.join(outDir, name);
  if (existsSync(output) && statSync(output).mtimeMs >= statSync(source).mtimeMs) return output;
  mkdirSync(outDir, { recursive: true });
  // Built beside its final name and moved there whole, so no run ever sees half a program.
  const partial = `${output}.${process.pid}.partial`;
  execFileSync(
    'cc',
    ['-O1', '-Wall', '-Wextra', '-o', partial, source, ...pkgConfig('--cflags', '--libs', 'gtk+-3.0')],
    { stdio: ['ignore', 'ignore', 'pipe'] },
  );
  renameSync(partial, output);
  return output;
}
