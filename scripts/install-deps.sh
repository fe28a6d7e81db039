#!/usr/bin/env bash
# Installs the Debian packages the build and the test tiers need. Safe to run again:
# it asks apt only for what is missing, so a prepared machine costs a few dpkg queries.
set -euo pipefail

build_pkgs=(g++ cmake ninja-build pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev libre2-dev
  nlohmann-json3-dev libbrotli-dev libcurl4-openssl-dev libsodium-dev
  googletest libgtest-dev libbenchmark-dev nodejs npm)
test_pkgs=(xvfb xauth openbox webkit2gtk-driver chromium poppler-utils xdotool
  imagemagick fonts-noto-cjk fonts-noto-color-emoji x11-utils xclip wmctrl clang-format clang
  libclang-rt-14-dev qrencode
  mingw-w64 g++-mingw-w64-x86-64-posix wine wine64)

want=("${build_pkgs[@]}")
for arg in "$@"; do
  case "$arg" in
    --with-tests) want+=("${test_pkgs[@]}") ;;
    # PDF export prints through a Chromium-family browser; any one of them will do.
    --with-browser)
      command -v chromium >/dev/null || command -v google-chrome-stable >/dev/null ||
        command -v google-chrome >/dev/null || command -v microsoft-edge-stable >/dev/null ||
        want+=(chromium) ;;
  esac
done

missing=()
for p in "${want[@]}"; do
  # Any node and npm will do here, from Debian or not: install-node.sh below brings a newer
  # node when this one is too old for the page, and fetches it with this npm.
  case "$p" in
    nodejs) command -v node >/dev/null && continue ;;
    npm) command -v npm >/dev/null && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$(dirname "${BASH_SOURCE[0]}")/install-node.sh"
