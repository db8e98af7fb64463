#!/usr/bin/env bash
# Builds the settings reader's fuzz target with clang and runs it: fuzz/run.sh [seconds] (default 60).
# New inputs collect in build/fuzz/corpus; fuzz/corpus/settings holds the seeds. A crash leaves the
# input that caused it in build/fuzz (crash-*), and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRESSMAKER_FUZZ=ON \
  -DDRESSMAKER_BENCH=OFF >/dev/null
cmake --build build/fuzz --target settings_fuzz
mkdir -p build/fuzz/corpus
cd build/fuzz
status=0
./fuzz/settings_fuzz -max_total_time="$seconds" -print_final_stats=1 corpus ../../fuzz/corpus/settings \
  >fuzz.log 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -40 fuzz.log
else
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' fuzz.log || true
fi
exit "$status"
