#!/usr/bin/env bash
# Cross-builds the portable core and its tests for 64-bit Windows (mingw-w64) and runs them
# under Wine: no display, Wine's own messages off, a Wine prefix of its own under the build
# folder so that nothing of the user's Wine setup is read or changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/windows-core"

cd "$root/host"
cmake --preset windows-core >/dev/null
cmake --build --preset windows-core

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# No display: the tests open no window, and Wine must not look for one.
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
# The first run in a fresh prefix sets it up; wineboot does that once, without the tests'
# output in between.
if [ ! -f "$WINEPREFIX/system.reg" ]; then wineboot --init >/dev/null 2>&1 || true; fi
status=0
wine "$build/tests/lorvane_core_tests.exe" --gtest_brief=1 "$@" || status=$?
wineserver -w || true
exit $status
