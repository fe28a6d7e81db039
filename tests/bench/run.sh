#!/usr/bin/env bash
# Runs a whole-program benchmark script under Xvfb with openbox: tests/bench/run.sh startup.mjs
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
display=":$(( 500 + RANDOM % 400 ))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$wm" "$xvfb" "$bus_pid" 2>/dev/null || true' EXIT
export DISPLAY="$display"
# A private session bus: without one, GLib would autolaunch a bus bound to this display that
# outlives the program that started it, and later programs would wait on it.
bus_info="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
export DBUS_SESSION_BUS_ADDRESS="$(echo "$bus_info" | sed -n 1p)"
bus_pid="$(echo "$bus_info" | sed -n 2p)"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
HOME="$(mktemp -d)" openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.5
node "$here/$1"
