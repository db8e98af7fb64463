#!/bin/sh
# Regenerates the people, dresses, shop, scenes and UI art in assets/art from the Python drawing scripts.
# Run from anywhere; needs only python3.
set -e
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
for script in draw_dresses draw_people draw_shop draw_scenes draw_ui; do
    python3 "tools/art_preview/$script.py"
done
echo "art written to $root/assets/art"
