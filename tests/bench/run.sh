#!/usr/bin/env bash
# Runs a whole-program benchmark script under Xvfb with openbox: tests/bench/run.sh startup.mjs
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
display=":$(( 500 + RANDOM % 400 ))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$wm" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
HOME="$(mktemp -d)" openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.5
node "$here/$1"
