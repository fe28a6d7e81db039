#!/usr/bin/env bash
# Compares the host's decoders with Chromium's TextDecoder byte for byte.
#   host/tests/encoding/run.sh PATH/TO/lorvane_decode_tool
# Needs Debian's chromium at /usr/bin/chromium and the page's node_modules (playwright-core).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tool="${1:?usage: run.sh PATH/TO/lorvane_decode_tool}"

if [[ ! -x "$tool" ]]; then
  echo "decode tool not found or not executable: $tool" >&2
  exit 2
fi
if [[ ! -x /usr/bin/chromium ]]; then
  echo "/usr/bin/chromium is missing (apt-get install chromium)" >&2
  exit 2
fi
if [[ ! -d "$here/../../../ui/node_modules/playwright-core" ]]; then
  echo "playwright-core is missing: run npm ci in ui/" >&2
  exit 2
fi

exec node "$here/compare_gbk_with_chromium.mjs" "$(realpath "$tool")"
