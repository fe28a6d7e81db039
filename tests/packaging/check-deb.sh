#!/usr/bin/env bash
# Builds the .deb and checks that it installs the program, the desktop entry for Markdown
# files and the icon. Usage: tests/packaging/check-deb.sh <build folder>
set -euo pipefail
build="$1"
version="$(cat "$(dirname "${BASH_SOURCE[0]}")/../../VERSION")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb="$(ls "$work"/lorvane-desktop_*_*.deb)"
dpkg-deb -x "$deb" "$work/root"
fail=0
check() { if eval "$2"; then echo "ok - $1"; else echo "not ok - $1"; fail=1; fi; }
check "package name and version" '[ "$(dpkg-deb -f "$deb" Package Version | tr "\n" " ")" = "Package: lorvane-desktop Version: $version " ]'
check "depends on the updater's libraries" 'dpkg-deb -f "$deb" Depends | grep -q "libcurl4" && dpkg-deb -f "$deb" Depends | grep -q "libsodium23"'
check "program installed" '[ -x "$work/root/usr/bin/lorvane" ]'
check "program stripped of its debug symbols" '! readelf -S "$work/root/usr/bin/lorvane" | grep -q "\.debug_info"'
check "maintainer with a contact address" 'dpkg-deb -f "$deb" Maintainer | grep -Eq "<[^@ ]+@[^> ]+>"'
check "recommends a browser for PDF export" 'dpkg-deb -f "$deb" Recommends | grep -q "chromium | google-chrome-stable | microsoft-edge-stable"'
desktop="$work/root/usr/share/applications/lorvane.desktop"
check "desktop entry takes a file path" 'grep -qx "Exec=lorvane %f" "$desktop"'
check "desktop entry claims Markdown" 'grep -q "^MimeType=.*text/markdown;" "$desktop" && grep -q "text/x-markdown;" "$desktop"'
check "icon in the hicolor theme" '[ -f "$work/root/usr/share/icons/hicolor/256x256/apps/lorvane.png" ]'
exit "$fail"
