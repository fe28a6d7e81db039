#!/usr/bin/env bash
# Builds and runs the workspace benchmarks: scan_workspace_root against a plain walk, and the
# cost and delays of change watching.
#
#   host/bench/workspace_bench.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/bench at the top of the repository; it is configured when it
# holds no build yet. Watching 20,000 folders needs as many inotify watches: when
# fs.inotify.max_user_watches is lower and this runs as root, the limit is raised (and the
# script says so); otherwise the watch benchmark reports the system's refusal.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build/bench}"
needed_watches=25000

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$repo/host" -B "$build" -G Ninja -DLORVANE_BUILD_SHELL=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVANE_BUILD_BENCH=ON
fi
ninja -C "$build" workspace_scan_bench workspace_watch_bench

limit_file=/proc/sys/fs/inotify/max_user_watches
limit="$(cat "$limit_file")"
if [ "$limit" -lt "$needed_watches" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "raising fs.inotify.max_user_watches from $limit to $needed_watches for this machine"
    echo "$needed_watches" > "$limit_file"
  else
    echo "fs.inotify.max_user_watches is $limit, below $needed_watches; not root, so left as is"
  fi
else
  echo "fs.inotify.max_user_watches is $limit: enough for 20,000 folders"
fi

"$build/bench/workspace_scan_bench"
"$build/bench/workspace_watch_bench"
