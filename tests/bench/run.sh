#!/usr/bin/env bash
# Runs a whole-program benchmark on a private display: tests/bench/run.sh render.mjs [args]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
script="$1"
shift
exec "$here/../lib/with-display.sh" node "$here/$script" "$@"
