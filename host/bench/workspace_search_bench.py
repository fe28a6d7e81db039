#!/usr/bin/python3
"""The workspace search against ripgrep on a 20,000-file tree (make_search_tree.py), warm cache,
interleaved in one run: a plain word and a regular expression, each case-insensitive as the
search panel starts. ripgrep's output goes through a pipe: with stdout on /dev/null it stops at
the first match. Prints medians and the ratio; read the ratios, not the times, on a shared machine.

    workspace_search_bench.py [--rounds N] [--tree DIR] [--runner BIN]
"""
import argparse, json, os, statistics, subprocess, sys, time

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(os.path.dirname(here))
ap = argparse.ArgumentParser()
ap.add_argument("--rounds", type=int, default=9)
ap.add_argument("--tree", default="/tmp/lorvane-search-tree/tree")
ap.add_argument("--runner", default=os.path.join(repo, "build/release/bench/workspace_search_bench"))
args = ap.parse_args()

if not os.path.isdir(args.tree):
    subprocess.run([sys.executable, os.path.join(here, "make_search_tree.py"), args.tree], check=True)

CASES = [("literal", "zephyrine", ["-F"], []), ("regex", r"zephyr\w+ne", [], ["--regex"])]


def rg(word, flags):
    start = time.perf_counter()
    out = subprocess.run(["rg", "-i", *flags, "-g", "*.md", word, args.tree], stdout=subprocess.PIPE,
                         check=False).stdout
    return (time.perf_counter() - start) * 1000, out.count(b"\n")


def ours(word, flags):
    start = time.perf_counter()
    out = subprocess.run([args.runner, args.tree, word, *flags], stdout=subprocess.PIPE, check=True).stdout
    wall = (time.perf_counter() - start) * 1000
    return wall, json.loads(out)


for name, word, rg_flags, our_flags in CASES:  # warm the cache and both programs
    rg(word, rg_flags), ours(word, our_flags)

results = {name: {"rg": [], "ours": [], "first": [], "hits": None, "rg_hits": None} for name, *_ in CASES}
for _ in range(args.rounds):
    for name, word, rg_flags, our_flags in CASES:
        t, n = rg(word, rg_flags)
        results[name]["rg"].append(t)
        results[name]["rg_hits"] = n
        t, report = ours(word, our_flags)
        results[name]["ours"].append(t)
        results[name]["first"].append(report["first_hit_ms"])
        results[name]["hits"] = report["hits"]

print(f"{args.rounds} interleaved rounds, {os.cpu_count()} processors, warm cache, tree {args.tree}")
print("| query | ripgrep ms (median, min-max) | search ms (median, min-max) | ratio | first hits ms | hits (rg lines) |")
print("|---|---|---|---|---|---|")
for name, word, *_ in CASES:
    r = results[name]
    med_rg, med_ours = statistics.median(r["rg"]), statistics.median(r["ours"])
    print(f"| {name} `{word}` | {med_rg:.0f} ({min(r['rg']):.0f}-{max(r['rg']):.0f}) | "
          f"{med_ours:.0f} ({min(r['ours']):.0f}-{max(r['ours']):.0f}) | {med_ours / med_rg:.2f}x | "
          f"{statistics.median(r['first']):.1f} | {r['hits']} ({r['rg_hits']}) |")
