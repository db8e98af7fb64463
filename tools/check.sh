#!/usr/bin/env bash
# The source checks that CI runs before the builds (.ci/run), quick enough to run before every commit:
#   1. the art: tools/art/generate.py writes the art and the dress tables into a temporary folder, and any
#      difference from assets/art (the catalogues, *.md, aside) or from scenes/dress_art.gen.hpp fails;
#   2. the art checker (tools/art/check.py: what the game's art loader accepts, the dress geometry);
#   3. clang-format in check mode over the C++ sources (tools/format.sh --check; the files listed in
#      tools/format-pending.txt are skipped until the tree is formatted);
#   4. no #include up the layers (tools/check_layers.py).
# usage: tools/check.sh      every check runs; the exit status is 1 when any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

step() {  # step NAME COMMAND...: runs one check, says how long it took and whether it passed
  local name="$1" start ms result
  shift
  start=$(date +%s%N)
  if "$@"; then result=passed; else result=FAILED; status=1; fi
  ms=$((($(date +%s%N) - start) / 1000000))
  printf '== %s: %s (%d.%d s)\n' "$name" "$result" $((ms / 1000)) $((ms % 1000 / 100))
}

regenerate() {
  python3 tools/art/generate.py --art "$tmp/art" --tables "$tmp/dress_art.gen.hpp" >/dev/null || return 1
  local ok=0
  if ! diff -rq --exclude='*.md' "$tmp/art" assets/art; then
    echo "assets/art differs from what tools/art/generate.py draws (python3 tools/art/generate.py rewrites it)"
    ok=1
  fi
  if ! cmp -s "$tmp/dress_art.gen.hpp" scenes/dress_art.gen.hpp; then
    diff -u scenes/dress_art.gen.hpp "$tmp/dress_art.gen.hpp" | head -n 20
    echo "scenes/dress_art.gen.hpp differs from what tools/art/generate.py writes"
    ok=1
  fi
  return $ok
}

step "art regenerated, compared with assets/art and scenes/dress_art.gen.hpp" regenerate
step "art checker" python3 tools/art/check.py
step "clang-format" bash tools/format.sh --check
step "include layers" python3 tools/check_layers.py
exit $status
