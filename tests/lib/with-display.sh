#!/usr/bin/env bash
# Runs a command on a private X display with a window manager (minimise, maximise and
# fullscreen need one) and a private session bus. Usage: tests/lib/with-display.sh CMD...
set -euo pipefail

for tool in Xvfb xdpyinfo xprop openbox dbus-daemon; do
  if ! command -v "$tool" >/dev/null; then
    echo "with-display.sh: $tool is missing; run scripts/install-deps.sh --with-tests" >&2
    exit 1
  fi
done

xvfb=""
wm=""
bus_pid=""
xvfb_log="$(mktemp)"
wm_home="$(mktemp -d)"
cleanup() {
  kill $wm $bus_pid $xvfb 2>/dev/null || true
  rm -rf "$xvfb_log" "$wm_home"
}
trap cleanup EXIT

# Whether the Xvfb with process `pid` serves display `number`: it is alive, the display's lock
# file names it (another server may hold that display, and would answer xdpyinfo too), and
# a client can talk to it. Gives it ten seconds to get there.
serves_display() {
  local number="$1" pid="$2"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$number-lock")" = "$pid" ] &&
      DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# A random display keeps parallel runs apart; one that is taken, or an Xvfb that dies, costs
# a try with another number.
attempts=5
for _ in $(seq "$attempts"); do
  number=$((90 + RANDOM % 800))
  Xvfb ":$number" -screen 0 1600x1000x24 -nolisten tcp >"$xvfb_log" 2>&1 &
  pid=$!
  if serves_display "$number" "$pid"; then
    xvfb="$pid"
    break
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
if [ -z "$xvfb" ]; then
  echo "with-display.sh: Xvfb did not start on any of $attempts random displays; the last one said:" >&2
  sed 's/^/  /' "$xvfb_log" >&2
  exit 1
fi
export DISPLAY=":$number"

# Without a bus of its own, GLib would autolaunch one bound to this display that outlives the
# program that started it, and later programs would wait on it.
bus_info="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
export DBUS_SESSION_BUS_ADDRESS="$(echo "$bus_info" | sed -n 1p)"
bus_pid="$(echo "$bus_info" | sed -n 2p)"
HOME="$wm_home" openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager is ready once it has named its check window on the root window.
wm_ready=""
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    wm_ready=1
    break
  fi
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$wm_ready" ]; then
  echo "with-display.sh: openbox did not start on $DISPLAY" >&2
  exit 1
fi
"$@"
