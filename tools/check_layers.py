#!/usr/bin/env python3
"""Fails on an #include that runs up the layers of the code.

usage: check_layers.py [ROOT]   (default: the repository this script is in)

The layers, top to bottom: app -> scenes -> game -> engine -> platform. A file may include its own layer
and any layer below it, never one above. Besides:
- a backend is a folder of its own: outside engine/backend/, no engine, game or scene file includes an
  engine/backend/ header (only app, which picks the backend, and the backends themselves do; the browser
  build's app/web includes engine/backend/web);
- assets/ holds data with a little code (the synthesised sounds), built with the scenes: it stands on the
  scenes' layer;
- tests/, bench/, fuzz/ and tools/ may include anything.
Only quoted includes of the project's own folders are checked ("engine/core/engine.hpp"); system headers
(<SDL.h>) are the build's business.
"""

import os
import re
import subprocess
import sys

LAYERS = ["app", "scenes", "game", "engine", "platform"]  # top to bottom
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = re.compile(r"\.(cpp|hpp|h|cc|inl)$")


def sources(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
                             check=True, capture_output=True, text=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        out = [os.path.relpath(os.path.join(d, f), root) for d, _, files in os.walk(root) for f in files]
    return sorted({f for f in out if SOURCE.search(f) and not f.startswith("build/")})


def layer(folder):
    return "scenes" if folder == "assets" else folder


def violation(src, inc):
    """Why `src` may not include `inc`, or None."""
    top, target = layer(src.split("/")[0]), layer(inc.split("/")[0])
    if top not in LAYERS or target not in LAYERS:
        return None  # tests, bench, fuzz, tools, or a header that is not ours
    if LAYERS.index(target) < LAYERS.index(top):
        return (f"{src.split('/')[0]} -> {inc.split('/')[0]} runs up the layers "
                "(app -> scenes -> game -> engine -> platform)")
    if inc.startswith("engine/backend/") and top != "app" and not src.startswith("engine/backend/"):
        return "a backend is included only by app and the backends"
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    files = sources(root)
    for src in files:
        with open(os.path.join(root, src), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                m = INCLUDE.match(line)
                why = m and violation(src, m.group(1))
                if why:
                    problems.append(f"{src}:{number}: #include \"{m.group(1)}\": {why}")
    for p in problems:
        print(p)
    print(f"layers: {len(files)} files, {len(problems)} includes up the layers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
