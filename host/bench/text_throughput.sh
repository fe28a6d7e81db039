#!/usr/bin/env bash
# Throughput of read_text_file on 50 MB documents, next to iconv and cat on the same bytes.
#
#   host/bench/text_throughput.sh [PATH/TO/read_text_file_bench]
#
# Makes a 50 MB UTF-8 document of Chinese prose with ASCII words, Markdown headings, lists and
# code, and a 50 MB GBK one from the same prose (iconv -t GB18030, cut at a line end), then
# measures read_text_file on each (the benchmark program, median of repetitions), and the best
# of three runs of `iconv -f GB18030 -t UTF-8` and `cat` over the same files. Needs python3 and
# iconv. Build the program with -DLORVANE_BUILD_BENCH=ON.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bench="${1:-$here/../../build/bench/bench/read_text_file_bench}"
if [[ ! -x "$bench" ]]; then
  echo "benchmark program not found: $bench (pass its path)" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/lorvane-text-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
size=$((50 * 1024 * 1024))

# UTF-8 prose, enough of it that its GBK form (about 30 % smaller) still fills 50 MB.
python3 - "$work/prose.md" $((size * 3 / 2)) <<'PY'
import random, sys

path, size = sys.argv[1], int(sys.argv[2])
random.seed(20240611)
# The 3755 common hanzi of GB2312 level 1, drawn with a falling frequency like real text.
hanzi = [bytes([lead, trail]).decode("gb2312")
         for lead in range(0xB0, 0xD8) for trail in range(0xA1, 0xFF)
         if not (lead == 0xD7 and trail > 0xF9)]
cumulative, total = [], 0.0
for rank in range(len(hanzi)):
    total += 1 / (rank + 20)
    cumulative.append(total)
words = ["Markdown", "GBK", "UTF-8", "Lorvane", "README.md", "2024", "v0.1.11", "API", "JSON",
         "`read_text_file`", "**注意**", "https://example.com/docs"]
punct = ["，", "，", "。", "、", "：", "；", "“", "”", "（", "）"]

def sentence():
    parts = []
    for _ in range(random.randint(2, 5)):
        parts.append("".join(random.choices(hanzi, cum_weights=cumulative, k=random.randint(3, 12))))
        if random.random() < 0.3:
            parts.append(" " + random.choice(words) + " ")
        parts.append(random.choice(punct))
    return "".join(parts)[:-1] + "。"

with open(path, "w", encoding="utf-8", newline="\n") as out:
    written = 0
    section = 0
    while written < size:
        section += 1
        block = [f"## 第 {section} 节 " + sentence()[:12], ""]
        for _ in range(random.randint(2, 6)):
            block.append("".join(sentence() for _ in range(random.randint(2, 6))))
            block.append("")
        if random.random() < 0.3:
            block += ["- " + sentence() for _ in range(3)] + [""]
        if random.random() < 0.2:
            block += ["```js", "const text = await invoke('read_text_file', { path });",
                      "console.log(text.encoding);", "```", ""]
        chunk = "\n".join(block) + "\n"
        out.write(chunk)
        written += len(chunk.encode("utf-8"))
PY

iconv -f UTF-8 -t GB18030 "$work/prose.md" >"$work/prose.gbk"

# Each document cut to at most 50 MB at a line end, so that no character is cut in two.
python3 - "$size" "$work/prose.md" "$work/utf8.md" "$work/prose.gbk" "$work/gbk.md" <<'PY'
import sys

size = int(sys.argv[1])
for source, target in ((sys.argv[2], sys.argv[3]), (sys.argv[4], sys.argv[5])):
    data = open(source, "rb").read(size)
    open(target, "wb").write(data[: data.rindex(b"\n") + 1])
PY
rm "$work/prose.md" "$work/prose.gbk"

LORVANE_BENCH_UTF8_FILE="$work/utf8.md" LORVANE_BENCH_GBK_FILE="$work/gbk.md" \
  "$bench" --benchmark_filter='^read_text_file/' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/bench.json"

python3 - "$work" <<'PY'
import json, os, subprocess, sys, time

work = sys.argv[1]
files = {"utf-8": os.path.join(work, "utf8.md"), "gbk": os.path.join(work, "gbk.md")}

def best_of_three(command):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best

bench = json.load(open(os.path.join(work, "bench.json")))
ours = {}
for entry in bench["benchmarks"]:
    if entry.get("aggregate_name") == "median":
        name = entry["run_name"].split("/", 1)[1]
        ours[name] = entry["real_time"] / 1000.0  # reported in milliseconds

mb = lambda path: os.path.getsize(path) / 1e6
print(f"{'document':10} {'size':>9} {'read_text_file':>22} {'iconv GB18030->UTF-8':>22} {'cat':>20}")
for name, path in files.items():
    read = ours[name]
    cat = best_of_three(["cat", path])
    iconv = best_of_three(["iconv", "-f", "GB18030", "-t", "UTF-8", path]) if name == "gbk" else None
    cell = lambda t: f"{t * 1000:7.1f} ms {mb(path) / t:7.0f} MB/s"
    print(f"{name:10} {mb(path):6.1f} MB {cell(read):>22} {cell(iconv) if iconv else '-':>22} {cell(cat):>20}")
    if iconv:
        print(f"  gbk: read_text_file is {iconv / read:.2f}x the speed of iconv, "
              f"{cat / read:.2f}x the speed of cat")
    else:
        print(f"  utf-8: read_text_file is {cat / read:.2f}x the speed of cat")
PY
