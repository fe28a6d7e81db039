#!/usr/bin/env bash
# Builds the page, then the host around it. Incremental: a second run only redoes what
# changed. Usage: scripts/build.sh [preset]   (preset: release (default) or dev)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-release}"

# The page's build tools need Node.js 20.19 or later (Debian 12's own nodejs is 18).
if ! node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)'; then
  echo "Node.js 20.19 or later is needed to build the page; found $(node --version)." >&2
  exit 1
fi

cd "$root/ui"
# npm ci only when the lock file changed since the last install.
if [ ! -f node_modules/.lorvane-lock ] || ! cmp -s package-lock.json node_modules/.lorvane-lock; then
  npm ci --no-audit --no-fund
  cp package-lock.json node_modules/.lorvane-lock
fi
npm run --silent build

cd "$root/host"
if [ ! -f "$root/build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j "$(nproc)"
