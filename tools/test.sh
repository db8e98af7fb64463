#!/usr/bin/env bash
# Builds a preset and runs its tests: tools/test.sh [debug|release|asan|tsan] [test-name-regex]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
filter="${2:-}"
bash tools/install-deps.sh web  # the suite includes the browser build's tests
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
args=(--preset "$preset" -j "$(nproc)")
if [ -n "$filter" ]; then args+=(-R "$filter"); fi
ctest "${args[@]}"
