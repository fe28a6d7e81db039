#!/usr/bin/env bash
# Builds the host's libFuzzer targets with clang (host/fuzz, in build/fuzz) and runs each for
# a short fixed time from its seed corpus, so that a regression in a parser of outside input
# is found by the test run. The seeds in the tree are only read: what a run finds goes to a
# scratch corpus, and a crash leaves its input in build/fuzz/findings/.
# Usage: scripts/fuzz-host.sh [seconds per target, default 20]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
build="$root/build/fuzz"

if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++ cmake -S "$root/host/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/findings"
failed=()
for seeds in "$root"/host/fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  mkdir -p "$scratch/$target"
  echo "--- fuzz_$target for ${seconds}s"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
      "$scratch/$target" "$seeds" 2>"$scratch/$target.log"; then
    tail -n 40 "$scratch/$target.log" >&2
    failed+=("$target")
  else
    grep -E '^stat::number_of_executed_units' "$scratch/$target.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failed: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
echo "fuzz targets passed"
