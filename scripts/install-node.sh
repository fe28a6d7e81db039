#!/usr/bin/env bash
# Makes sure a Node.js that the page's tools accept comes first on PATH for every entry point:
# the node already on PATH when it fits, otherwise the pinned one from the npm registry,
# unpacked into .tools/node/ (the npm packages node-linux-<arch> ship the binary itself).
# Fetches with whatever npm is on PATH (Debian's does), and leaves the system's node alone.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/node-env.sh"

installed_version() {
  [ -x "$LORVANE_NODE_DIR/bin/node" ] && "$LORVANE_NODE_DIR/bin/node" --version 2>/dev/null
}

if [ "$(installed_version || true)" = "v$LORVANE_NODE_VERSION" ] && [ -x "$LORVANE_NODE_DIR/bin/npm" ]; then
  exit 0
fi
# What is in .tools/node/ now is from another pin or half an install. One that does not run
# goes at once; one that runs may still serve to fetch its successor. Either way the
# system's node is judged without it.
if [ -e "$LORVANE_NODE_DIR" ] && ! { installed_version && [ -x "$LORVANE_NODE_DIR/bin/npm" ]; } >/dev/null; then
  rm -rf "$LORVANE_NODE_DIR"
fi
system_path="$(echo ":$PATH:" | sed "s#:$LORVANE_NODE_DIR/bin:#:#g; s#^:##; s#:\$##")"
if PATH="$system_path" lorvane_node_fits; then
  rm -rf "$LORVANE_NODE_DIR"
  exit 0
fi

range="$(lorvane_node_range)"
if ! package_and_integrity="$(lorvane_node_package)"; then
  echo "No Node.js package for $(uname -m) on the npm registry; install Node.js $range yourself." >&2
  exit 1
fi
read -r node_package node_integrity <<<"$package_and_integrity"
if ! command -v npm >/dev/null 2>&1; then
  echo "npm is needed to fetch Node.js $LORVANE_NODE_VERSION; run scripts/install-deps.sh." >&2
  exit 1
fi
echo "node $(node --version 2>/dev/null || echo 'is missing'); the page needs $range:" \
  "fetching $node_package@$LORVANE_NODE_VERSION and npm@$LORVANE_NPM_VERSION into .tools/node/"

work="$(mktemp -d)"
stage="$LORVANE_NODE_DIR.partial.$$"
trap 'rm -rf "$work" "$stage"' EXIT
# Outside the repository, so that no project .npmrc or package.json steers the fetch.
if ! (cd "$work" && npm pack --loglevel=error "$node_package@$LORVANE_NODE_VERSION" "npm@$LORVANE_NPM_VERSION" >/dev/null); then
  echo "could not fetch Node.js from the npm registry with $(command -v npm) (npm $(npm --version))" >&2
  exit 1
fi
# Settings the machine gives its npm (a certificate authority, a proxy, a registry mirror)
# must reach this one too, whose own global npmrc would sit in .tools/node/etc/.
system_npmrc="$(readlink -f "$(npm config get globalconfig 2>/dev/null)" 2>/dev/null || true)"
node_tarball="$work/$node_package-$LORVANE_NODE_VERSION.tgz"
npm_tarball="$work/npm-$LORVANE_NPM_VERSION.tgz"

integrity_of() {
  node -e 'const data = require("fs").readFileSync(process.argv[1]);
    process.stdout.write("sha512-" + require("crypto").createHash("sha512").update(data).digest("base64"))' "$1"
}
for pair in "$node_tarball $node_integrity" "$npm_tarball $LORVANE_NPM_INTEGRITY"; do
  read -r tarball expected <<<"$pair"
  if [ "$(integrity_of "$tarball")" != "$expected" ]; then
    echo "$(basename "$tarball") does not match its pinned integrity; not installing it." >&2
    exit 1
  fi
done

mkdir -p "$(dirname "$LORVANE_NODE_DIR")"
# Keeps what the script downloads out of git without an entry in the repository's .gitignore.
echo '*' >"$(dirname "$LORVANE_NODE_DIR")/.gitignore"
# The layout of Node's own distribution: bin/node beside lib/node_modules/npm, so that npm
# finds its own prefix next to the node it runs on.
mkdir -p "$stage/lib/node_modules/npm"
tar -xzf "$node_tarball" -C "$stage" --strip-components=1 --no-same-owner
tar -xzf "$npm_tarball" -C "$stage/lib/node_modules/npm" --strip-components=1 --no-same-owner
ln -s ../lib/node_modules/npm/bin/npm-cli.js "$stage/bin/npm"
ln -s ../lib/node_modules/npm/bin/npx-cli.js "$stage/bin/npx"
if [ -n "$system_npmrc" ] && [ -f "$system_npmrc" ]; then
  mkdir -p "$stage/etc"
  ln -s "$system_npmrc" "$stage/etc/npmrc"
fi
if [ "$("$stage/bin/node" --version)" != "v$LORVANE_NODE_VERSION" ]; then
  echo "the fetched node does not run on this machine" >&2
  exit 1
fi
rm -rf "$LORVANE_NODE_DIR"
# Another install running at the same time may have got there first, with the same pin.
if ! mv -T "$stage" "$LORVANE_NODE_DIR" 2>/dev/null && [ "$(installed_version || true)" != "v$LORVANE_NODE_VERSION" ]; then
  echo "could not put Node.js in place at $LORVANE_NODE_DIR" >&2
  exit 1
fi
# The shell remembers where it found node before; it must look again.
hash -r
if ! lorvane_node_fits; then
  echo "Node.js $LORVANE_NODE_VERSION does not satisfy ui/package.json's engines ($range); update the pin in scripts/node-env.sh." >&2
  exit 1
fi
echo "node $(node --version), npm $(npm --version) in .tools/node/"
