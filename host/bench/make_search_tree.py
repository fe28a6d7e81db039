#!/usr/bin/python3
"""A workspace of 20,000 Markdown files (~400 MB) for the search benchmark, written from the
bench kit's own text generator (/work/shared/bench/gen_docs.py or BENCH_KIT): mixed Chinese and
English sections, in 20 x 10 folders of 100 files. Deterministic. A rare word, "zephyrine",
is planted in one file of every 200, so a search finds a few hundred hits and is not cut short
by the hit limits; 20 files are saved in GBK.

    make_search_tree.py OUT
"""
import os, random, sys

kit = os.environ.get("BENCH_KIT", "/work/shared/bench/gen_docs.py")
source = open(kit, encoding="utf-8").read()
# Only the text pools and section(): the kit's module body writes its own documents.
pools = source[source.index("# ---- text pools"):source.index("def make(")]
namespace = {"random": random}
exec(pools, namespace)
section = namespace["section"]

out = sys.argv[1]
FILES, PER_FOLDER, TARGET = 20000, 100, 20_000
total = 0
for n in range(FILES):
    r = random.Random(1000 + n)
    folder = os.path.join(out, f"part{n // 1000:02d}", f"group{(n // PER_FOLDER) % 10}")
    os.makedirs(folder, exist_ok=True)
    parts = [f"# 文档 {n} Document {n}\n"]
    size, i = 0, 1
    while size < TARGET * r.uniform(0.5, 1.5):
        s = section(r, i)
        parts.append(s)
        size += len(s.encode())
        i += 1
    if n % 200 == 7:
        at = r.randrange(1, len(parts))
        parts[at] += "\nThe zephyrine layout is tested here.\n"
    text = "\n".join(parts)
    path = os.path.join(folder, f"doc{n:05d}.md")
    data = text.encode("gbk", errors="replace") if n % 1000 == 500 else text.encode()
    with open(path, "wb") as f:
        f.write(data)
    total += len(data)
print(f"{FILES} files, {total / 1e6:.0f} MB in {out}")
