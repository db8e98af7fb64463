#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: a window where there is a display,
# the headless autoplay with progress lines where there is none. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/dressmaker "$@"
else
  exec ./build/release/dressmaker --headless --autoplay "$@"
fi
