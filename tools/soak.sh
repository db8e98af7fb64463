#!/usr/bin/env bash
# The long reliability runs, locally: whole games for 5,000 seeds (every value of every order field,
# the table printed), then 1,000 whole games in one process with its memory every 100 games.
#   tools/soak.sh [seeds] [games]        (defaults 5000 and 1000; PRESET=asan for the sanitized build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-release}"
seeds="${1:-5000}"
games="${2:-1000}"
bash tools/install-deps.sh
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j 8 --target tests_e2e
tests="build/$preset/tests_e2e"
DRESSMAKER_SEEDS="$seeds" "$tests" --gtest_filter='ReliabilitySeeds.*'
DRESSMAKER_SOAK_GAMES="$games" DRESSMAKER_SOAK_REPORT=100 "$tests" --gtest_filter='ReliabilitySoak.*'
