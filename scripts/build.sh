#!/usr/bin/env bash
# Builds the page, then the host around it. Incremental: a second run only redoes what
# changed. Usage: scripts/build.sh [preset]   (preset: release (default) or dev)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-release}"

. "$root/scripts/node-env.sh"
if ! lorvane_node_fits; then
  echo "The page's tools need Node.js $(lorvane_node_range); found $(node --version 2>/dev/null || echo none)." \
    "scripts/install-deps.sh brings one into .tools/node/." >&2
  exit 1
fi

cd "$root/ui"
# npm ci only when the lock file changed since the last install.
if [ ! -f node_modules/.lorvane-lock ] || ! cmp -s package-lock.json node_modules/.lorvane-lock; then
  npm ci --no-audit --no-fund
  cp package-lock.json node_modules/.lorvane-lock
fi
# The page is built again only when one of its sources is newer than the last build; a
# removed file shows as a newer folder. An unchanged page leaves the host's link alone too.
stamp=node_modules/.lorvane-page-built
inputs=(src public index.html diagram-frame.html package.json package-lock.json tsconfig.json vite.config.ts ../VERSION)
if [ ! -f "$stamp" ] || [ ! -f dist/index.html ] || [ -n "$(find "${inputs[@]}" -newer "$stamp" -print -quit)" ]; then
  rm -f "$stamp"
  npm run --silent build
  touch "$stamp"
fi

cd "$root/host"
if [ ! -f "$root/build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j "$(nproc)"
