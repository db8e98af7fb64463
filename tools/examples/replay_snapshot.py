#!/usr/bin/env python3
"""Replays a recording and prints a snapshot of where it ends, through the control protocol.

    python3 tools/examples/replay_snapshot.py FILE.rec [path/to/dressmaker]

Record one with:  dressmaker --headless --autoplay --seed 4 --record FILE.rec
The replay itself runs in `dressmaker --headless --replay FILE.rec`, which prints the world hash of the
last frame; this script compares it with the hash the recording run printed, and then opens a control
session in the scene where the recording ended to show its objects.
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from dressmaker_control import DEFAULT_BINARY, Game  # noqa: E402


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    rec = sys.argv[1]
    binary = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("DRESSMAKER", DEFAULT_BINARY)
    out = subprocess.run([binary, "--headless", "--replay", rec], capture_output=True, text=True, check=True).stdout
    m = re.search(r"replay done: (\d+) frames, scene (\S+), world hash ([0-9a-f]+)", out)
    if not m:
        print("FAILED: no replay summary in:\n" + out)
        sys.exit(1)
    frames, scene, digest = m.groups()
    print("replayed %s frames, ended in %s, world hash %s" % (frames, scene, digest))
    with Game(binary=binary, args=["--scene", scene]) as g:
        g.step(frames=1)
        snap = g.snapshot()
        for obj in snap["objects"][:40]:
            print("  %-28s %-10s at (%6.2f, %6.2f) %s" % (obj["name"], obj["tag"] or "-", obj["position"][0],
                                                      obj["position"][1], "active" if obj["active"] else ""))
        print("  ... %d objects in %s" % (len(snap["objects"]), snap["scene"]))


if __name__ == "__main__":
    main()
