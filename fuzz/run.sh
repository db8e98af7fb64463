#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each: fuzz/run.sh [seconds] (default 60, for each target).
# - settings_fuzz: the settings reader; seeds in fuzz/corpus/settings.
# - control_fuzz: the control protocol's line handling; seeds in fuzz/corpus/control.
# New inputs collect in build/fuzz/corpus (settings) and build/fuzz/corpus-control. A crash leaves the input that caused it in
# build/fuzz (crash-*), and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRESSMAKER_FUZZ=ON \
  -DDRESSMAKER_BENCH=OFF >/dev/null
cmake --build build/fuzz --target settings_fuzz control_fuzz
cd build/fuzz
status=0
for target in settings control; do
  found=corpus
  [ "$target" = settings ] || found="corpus-$target"
  mkdir -p "$found"
  rc=0
  # -timeout: an input that runs for 20 s is a hang, and fails the run.
  "./fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 \
    "$found" "../../fuzz/corpus/$target" >"$target-fuzz.log" 2>&1 || rc=$?
  echo "== ${target}_fuzz"
  if [ "$rc" -ne 0 ]; then
    tail -40 "$target-fuzz.log"
    status=1
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$target-fuzz.log" || true
  fi
done
exit "$status"
