#!/usr/bin/env bash
# The monkey for longer, locally: many games of random touches, drags, holds and back-key presses in
# every scene, the autoplay finishing each game. Failing games are saved as replays under
# build/<preset>/reliability-failures/ (play one back with: dressmaker --headless --replay FILE).
#   tools/monkey.sh [games] [actions per scene] [first seed]   (defaults 200, 300, 1; PRESET=asan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-release}"
bash tools/install-deps.sh
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j 8 --target tests_e2e
cd "build/$preset"
DRESSMAKER_MONKEY_GAMES="${1:-200}" DRESSMAKER_MONKEY_ACTIONS="${2:-300}" DRESSMAKER_MONKEY_SEED="${3:-1}" \
  ./tests_e2e --gtest_filter='ReliabilityMonkey.TheAutoplay*'
