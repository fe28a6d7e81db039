#!/usr/bin/env bash
# Strict checks of the host's C++: its formatting against the repository's .clang-format, a
# build in which every warning is an error, and the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer. One build serves both of the last two (host/CMakePresets.json,
# preset "strict", in build/strict); a second run rebuilds only what changed. Last, the
# parsers' libFuzzer targets run for a short fixed time each (scripts/fuzz-host.sh).
# Needs the built page in ui/dist (scripts/build.sh makes it). Usage: scripts/check-host.sh
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
failed=()

echo "--- formatting (clang-format)"
mapfile -d '' sources < <(find "$root/host" -name node_modules -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print0 | sort -z)
if ! clang-format --style=file --dry-run --Werror "${sources[@]}"; then
  echo "format with: clang-format -i <file>" >&2
  failed+=(formatting)
fi

cd "$root/host" || exit 1
echo "--- build with warnings as errors and sanitizers"
if [ -f "$root/build/strict/build.ninja" ] || cmake --preset strict >/dev/null; then
  if cmake --build --preset strict -j "$(nproc)"; then
    echo "--- unit tests under the sanitizers"
    ctest --preset strict -j "$(nproc)" --timeout 300 || failed+=("sanitized tests")
  else
    failed+=(build)
  fi
else
  failed+=(configure)
fi

echo "--- fuzz targets (libFuzzer, 20 s each)"
"$root/scripts/fuzz-host.sh" 20 || failed+=("fuzz targets")

if [ ${#failed[@]} -gt 0 ]; then
  echo "host checks failed: ${failed[*]}" >&2
  exit 1
fi
echo "host checks passed"
