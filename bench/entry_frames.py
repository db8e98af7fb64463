#!/usr/bin/env python3
"""Scene entries from the frame files of bench_window_replay (--csv), one table per file.

For each scene: the median of its presented frames, the worst frame of its entries (the first 30
frames of each visit) and its ratio to that median, how many entry frames are over twice the median
set against how many of the scene's later (steady) frames are, and the steady frames' 99th
percentile. The frames before the first scene change are start-up (the process's first present, the
GL driver's warm-up), not an entry, and are left out; the table says what they were. Both builds'
files are read the same way, whatever their own program printed.

    bench/entry_frames.py FRAMES.csv [MORE.csv ...]
"""
import csv
import sys


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else 0.0


def percentile(values, p):
    values = sorted(values)
    if not values:
        return 0.0
    return values[min(len(values) - 1, int(p * (len(values) - 1) + 0.5))]


def report(path):
    rows = list(csv.DictReader(open(path)))
    if not rows:
        print(f"{path}: no frames")
        return
    first = rows[0]["scene"]
    change = next((i for i, r in enumerate(rows) if r["scene"] != first), len(rows))
    startup = [float(r["ms"]) for r in rows[: min(change, 30)]]
    print(path)
    print(f"  start-up (before the first scene change, first 30 frames): worst {max(startup):.1f} ms")
    print("  | scene | median ms | entry worst ms | entry / median | entry frames over 2x median |"
          " steady frames over 2x median | steady p99 ms (/ median) |")
    print("  |---|---|---|---|---|---|---|")
    totals = [0, 0, 0, 0]
    worst_ratio = 0.0
    for scene in dict.fromkeys(r["scene"] for r in rows):
        mine = [(i, r) for i, r in enumerate(rows) if r["scene"] == scene]
        med = median(float(r["ms"]) for _, r in mine if r["presented"] == "1")
        entry = [float(r["ms"]) for i, r in mine if i >= change and int(r["visit_frame"]) < 30]
        steady = [float(r["ms"]) for _, r in mine if int(r["visit_frame"]) >= 30 and r["presented"] == "1"]
        over_entry = sum(1 for x in entry if x > 2 * med)
        over_steady = sum(1 for x in steady if x > 2 * med)
        totals = [totals[0] + over_entry, totals[1] + len(entry), totals[2] + over_steady, totals[3] + len(steady)]
        worst = max(entry) if entry else 0.0
        ratio = worst / med if med > 0 else 0.0
        worst_ratio = max(worst_ratio, ratio)
        p99 = percentile(steady, 0.99)
        print(f"  | {scene} | {med:.2f} | {worst:.2f} | {ratio:.1f} | {over_entry}/{len(entry)}"
              f" ({100.0 * over_entry / max(1, len(entry)):.1f}%) | {over_steady}/{len(steady)}"
              f" ({100.0 * over_steady / max(1, len(steady)):.1f}%) | {p99:.2f} ({p99 / med if med else 0:.1f}) |")
    print(f"  worst entry / median {worst_ratio:.1f}; entry frames over 2x their scene's median"
          f" {totals[0]}/{totals[1]} ({100.0 * totals[0] / max(1, totals[1]):.1f}%), steady frames"
          f" {totals[2]}/{totals[3]} ({100.0 * totals[2] / max(1, totals[3]):.1f}%)")


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    for path in argv[1:]:
        report(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
