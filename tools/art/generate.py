#!/usr/bin/env python3
"""Writes the game's art from the drawing modules next to this file, and the dress geometry the game's
scene builders read (traced outlines and seams, drawn in dresses.py with the dress pictures).

usage: generate.py [--art DIR] [--tables FILE]
  --art DIR      where the SVG and palette files go (default: the repository's assets/art)
  --tables FILE  the generated C++ source of the dress geometry (default: scenes/dress_art.gen.hpp)

Every file of assets/art except the catalogues (*.md) comes from here; tools/art/check.sh regenerates
into a temporary folder and fails on any difference, so an edit by hand does not survive.
"""

import argparse
import os
import sys

import backgrounds
import dress_tables
import dresses
import people
import shop
import supplies
import ui

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MODULES = (dresses, people, shop, backgrounds, ui, supplies)


def all_art():
    """Every art file: name -> text; a name drawn by two modules is an error."""
    files = {}
    for module in MODULES:
        for name, text in module.art().items():
            if name in files:
                raise SystemExit(f"generate.py: {name} is drawn twice (again by {module.__name__}.py)")
            files[name] = text
    return dict(sorted(files.items()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--art", default=os.path.join(ROOT, "assets", "art"))
    parser.add_argument("--tables", default=os.path.join(ROOT, "scenes", "dress_art.gen.hpp"))
    args = parser.parse_args()
    os.makedirs(args.art, exist_ok=True)
    files = all_art()
    for name, text in files.items():
        with open(os.path.join(args.art, name), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    tables_dir = os.path.dirname(os.path.abspath(args.tables))
    os.makedirs(tables_dir, exist_ok=True)
    with open(args.tables, "w", encoding="utf-8", newline="\n") as out:
        out.write(dress_tables.cpp_source())
    print(f"wrote {len(files)} art files to {args.art} and the dress tables to {args.tables}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
