#!/usr/bin/env bash
# Benchmark (not a test): time to the first painted screen of a 100 KB document that uses none
# of the later constructs (no task lists, math, diagrams, footnotes, alerts, emoji), for this
# build against an earlier one, interleaved in one run with the shared side-by-side kit.
#   [RETRIES=2] [GATE_MAX=60] tests/bench/plain_paint.sh NEW_BINARY OLD_BINARY [runs=3]
# (RETRIES: how often a run spoiled by other load is repeated; GATE_MAX: seconds to wait for quiet)
# Needs the kit set up once (W=/tmp/lorvane-bench /work/shared/bench/setup.sh). Prints the
# median, min and max seconds from start to paint per build, over runs the kit calls quiet.
set -euo pipefail
new="$1" old="$2" runs="${3:-3}"
kit=/tmp/lorvane-bench
work="$(mktemp -d /tmp/plain-paint.XXXXXX)"
cp "$kit"/harness.py "$kit"/run_matrix2.py "$kit"/xprobe "$kit"/openbox-rc.xml "$work"/
[ -x "$kit/xresp" ] && cp "$kit/xresp" "$work"/
mkdir -p "$work/docs"
cp -r "$kit/docs/images" "$work/docs/"
# The kit's 100 KB document, its task-list items as plain list items and its shortcodes spelled
# out, so neither build meets a construct only one of them knows.
sed -E 's/^(\s*[-*+] )\[[ xX]\] /\1/; s/:([a-z_]+):/\1/g' "$kit/docs/small.md" > "$work/docs/plain.md"
# Two readers under their own names; a display of this run's own.
display=$((200 + RANDOM % 300))
sed -i -E 's/if peer == "lorvane":/if peer in ("new", "old"):/; s/binary = os.environ.get\("LORVANE_BIN"\)/binary = os.environ.get("NEW_BIN" if peer == "new" else "OLD_BIN")/; s/default=77/default='"$display"'/' "$work/harness.py"
sed -i -E 's#/tmp/lorvane-bench/results.jsonl#'"$work"'/results.jsonl#; s#/tmp/lorvane-bench/runs#'"$work"'/runs#' "$work/run_matrix2.py"
cd "$work"
NEW_BIN="$new" OLD_BIN="$old" PEER_DOCS="$work/docs" OUT="$work/results.jsonl" RUNS="$work/runs" \
  python3 run_matrix2.py plain.md new,old "$runs" "${RETRIES:-2}" >/dev/null
python3 - "$work/results.jsonl" <<'PY'
import json, statistics, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
print("| build | quiet runs | quiet median s (min-max) | all runs median s | all runs s |")
print("|---|---|---|---|---|")
for peer in ("new", "old"):
    every = [r.get("render_s") for r in rows if r["peer"] == peer and not r.get("error")]
    quiet = [r["render_s"] for r in rows if r["peer"] == peer and r.get("noisy") is False and r.get("render_s")]
    med = f"{statistics.median(quiet):.2f} ({min(quiet):.2f}-{max(quiet):.2f})" if quiet else "-"
    every = [v for v in every if v]
    whole = f"{statistics.median(every):.2f}" if every else "-"
    print(f"| {peer} | {len(quiet)} | {med} | {whole} | {' '.join(f'{v:.2f}' for v in every)} |")
PY
echo "runs kept in $work"
