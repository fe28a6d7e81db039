#!/usr/bin/env bash
# Writes the About dialog's two QR codes: the product's web page and the page of its
# downloads and updates. Run when an address changes and commit the images; --check only
# tells whether the committed images still show these addresses.
# Needs qrencode and ImageMagick (scripts/install-deps.sh --with-tests).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
about="$root/ui/public/about"
website="https://tessmoor.studio/lorvane/"
updates="https://tessmoor.studio/downloads/"

# 280 px square (the dialog shows 140 px, twice as sharp on a dense screen), four modules
# of quiet zone, black on white.
make() { # address output
  local png="$2"
  [ "${png##*.}" = png ] || png="$(mktemp --suffix=.png)"
  qrencode -l M -m 4 -s 8 -o "$png.big.png" "$1"
  convert "$png.big.png" -filter point -resize 280x280 -colorspace Gray -strip "$png"
  rm -f "$png.big.png"
  if [ "$png" != "$2" ]; then
    convert "$png" -quality 100 -strip "$2"
    rm -f "$png"
  fi
}

if [ "${1:-}" = "--check" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  make "$website" "$work/website.png"
  make "$updates" "$work/updates.png"
  fail=0
  for pair in "website.png:wechat-oa.jpg" "updates.png:wechat-personal.png"; do
    made="$work/${pair%%:*}" committed="$about/${pair##*:}"
    # JPEG keeps the modules, not every pixel's exact shade.
    differing="$(compare -metric AE -fuzz 25% "$made" "$committed" null: 2>&1 || true)"
    if [ "$differing" != "0" ]; then
      echo "ui/public/about/${pair##*:} does not show its address ($differing pixels differ);" \
        "run scripts/make-about-codes.sh" >&2
      fail=1
    fi
  done
  exit "$fail"
fi

make "$website" "$about/wechat-oa.jpg"
make "$updates" "$about/wechat-personal.png"
