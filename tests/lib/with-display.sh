#!/usr/bin/env bash
# Runs a command on a private X display with a window manager (minimise, maximise and
# fullscreen need one) and a private session bus. Usage: tests/lib/with-display.sh CMD...
set -euo pipefail

display=":$(( 90 + RANDOM % 800 ))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=""
bus_pid=""
cleanup() { kill $wm $bus_pid "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# Without a bus of its own, GLib would autolaunch one bound to this display that outlives the
# program that started it, and later programs would wait on it.
bus_info="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
export DBUS_SESSION_BUS_ADDRESS="$(echo "$bus_info" | sed -n 1p)"
bus_pid="$(echo "$bus_info" | sed -n 2p)"
HOME="$(mktemp -d)" openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.5
"$@"
