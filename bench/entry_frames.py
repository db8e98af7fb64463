#!/usr/bin/env python3
"""Scene entries from the frame files of bench_window_replay (--csv), one table per file.

For each scene: the median of its presented frames, the worst frame of its entries (the first 30
frames of each visit) and its ratio to that median, how many entry frames are over twice the median
set against how many of the scene's later (steady) frames are, and the steady frames' 99th
percentile. The worst entry frame is split in two: the first frame each visit presents (a whole new
view drawn, where the scene's usual frame redraws only what moved) and the worst of the other entry
frames; and the worst time an entry frame spent preparing (looking up pictures and texts, making
textures: the art's own work on the main thread). The frames before the first scene change are start-up (the process's first present, the
GL driver's warm-up), not an entry, and are left out; the table says what they were. Both builds'
files are read the same way, whatever their own program printed.

    bench/entry_frames.py FRAMES.csv [MORE.csv ...]
    bench/entry_frames.py --across RUN1.csv RUN2.csv ...   # one build's runs: per scene, best and worst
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
    print("  | scene | median ms | entry worst ms | entry / median | first drawn / median |"
          " other entry / median | entry prepare worst ms | entry frames over 2x median |"
          " steady frames over 2x median | steady p99 ms (/ median) |")
    print("  |---|---|---|---|---|---|---|---|---|---|")
    totals = [0, 0, 0, 0]
    worst_ratio = 0.0
    worst_first = 0.0
    worst_other = 0.0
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
        # Each visit's first presented frame, and the rest of its entry.
        first_drawn, other, prepare = [], [], 0.0
        visit_rows = []
        for i, r in mine:
            if i < change or int(r["visit_frame"]) >= 30:
                continue
            if int(r["visit_frame"]) == 0 or not visit_rows or visit_rows[-1][0] != i - 1:
                visit_rows.append((i, []))
            visit_rows[-1] = (i, visit_rows[-1][1] + [r])
            prepare = max(prepare, float(r["prepare_ms"]))
        for _, frames in visit_rows:
            shown = next((r for r in frames if r["presented"] == "1"), None)
            if shown is not None:
                first_drawn.append(float(shown["ms"]))
            other += [float(r["ms"]) for r in frames if r is not shown]
        first_ratio = max(first_drawn) / med if first_drawn and med > 0 else 0.0
        other_ratio = max(other) / med if other and med > 0 else 0.0
        worst_first = max(worst_first, first_ratio)
        worst_other = max(worst_other, other_ratio)
        p99 = percentile(steady, 0.99)
        print(f"  | {scene} | {med:.2f} | {worst:.2f} | {ratio:.1f} | {first_ratio:.1f} | {other_ratio:.1f}"
              f" | {prepare:.2f} | {over_entry}/{len(entry)}"
              f" ({100.0 * over_entry / max(1, len(entry)):.1f}%) | {over_steady}/{len(steady)}"
              f" ({100.0 * over_steady / max(1, len(steady)):.1f}%) | {p99:.2f} ({p99 / med if med else 0:.1f}) |")
    print(f"  worst entry / median {worst_ratio:.1f} (first drawn {worst_first:.1f}, other entry frames"
          f" {worst_other:.1f}); entry frames over 2x their scene's median"
          f" {totals[0]}/{totals[1]} ({100.0 * totals[0] / max(1, totals[1]):.1f}%), steady frames"
          f" {totals[2]}/{totals[3]} ({100.0 * totals[2] / max(1, totals[3]):.1f}%)")


def entry_ratios(path):
    """Per scene: (worst entry frame / median, worst entry prepare ms), start-up left out."""
    rows = list(csv.DictReader(open(path)))
    if not rows:
        return {}
    first = rows[0]["scene"]
    change = next((i for i, r in enumerate(rows) if r["scene"] != first), len(rows))
    out = {}
    for scene in dict.fromkeys(r["scene"] for r in rows):
        mine = [(i, r) for i, r in enumerate(rows) if r["scene"] == scene]
        med = median(float(r["ms"]) for _, r in mine if r["presented"] == "1")
        entry = [r for i, r in mine if i >= change and int(r["visit_frame"]) < 30]
        if entry and med > 0:
            out[scene] = (max(float(r["ms"]) for r in entry) / med, max(float(r["prepare_ms"]) for r in entry))
    return out


def across(paths):
    runs = [entry_ratios(p) for p in paths]
    print(f"  {len(paths)} runs: " + " ".join(paths))
    print("  | scene | worst entry / median, best run | worst run | entry prepare worst ms, worst run |")
    print("  |---|---|---|---|")
    for scene in dict.fromkeys(s for run in runs for s in run):
        ratios = [run[scene][0] for run in runs if scene in run]
        prepare = [run[scene][1] for run in runs if scene in run]
        print(f"  | {scene} | {min(ratios):.1f} | {max(ratios):.1f} | {max(prepare):.2f} |")


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    if argv[1] == "--across":
        across(argv[2:])
        return 0
    for path in argv[1:]:
        report(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
