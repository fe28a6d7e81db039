#!/usr/bin/env bash
# The page's static checks: types, lint and format, with the settings in ui/ (tsconfig.json,
# eslint.config.js, .prettierrc.json).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/node-env.sh
. "$root/scripts/node-env.sh"
cd "$root/ui"
status=0
echo "-- types";  npx --no-install vue-tsc --noEmit -p tsconfig.json || status=1
echo "-- lint";   npx --no-install eslint --max-warnings 0 . || status=1
echo "-- format"; npx --no-install prettier --check . || status=1
echo "-- about codes"; "$root/scripts/make-about-codes.sh" --check || status=1
exit $status
