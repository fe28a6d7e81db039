#!/usr/bin/env bash
# Runs the whole-program tests: the real binary, driven by WebKitWebDriver, on a private
# display. Usage: tests/e2e/run.sh [test files...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ $# -eq 0 ]; then set -- "$here"/*.test.mjs; fi
exec "$here/../lib/with-display.sh" node --test --test-concurrency=1 "$@"
