#!/usr/bin/env bash
# clang-format (the repository's .clang-format, Debian's clang-format) over the C++ sources.
#   tools/format.sh            formats every C++ source in place, and empties tools/format-pending.txt
#   tools/format.sh --check    changes nothing; fails on a source that differs from the format, except
#                              those listed in tools/format-pending.txt (written before the format was
#                              enforced; formatting the whole tree empties the list)
#   tools/format.sh FILE...    formats only those files
set -euo pipefail
cd "$(dirname "$0")/.."
pending_list=tools/format-pending.txt
command -v clang-format >/dev/null || { echo "clang-format is missing (tools/install-deps.sh installs it)"; exit 2; }

# The C++ sources: tracked and new files, not the build folders.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' '*.cc' | grep -v '^build/' | sort -u
  else
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' \) -print |
      sed 's|^\./||' | sort
  fi
}
pending() { [ -f "$pending_list" ] && grep -v -e '^#' -e '^$' "$pending_list" | sort -u || true; }
# The files among the arguments that differ from the format (clang-format names each in its messages).
differing() {
  printf '%s\n' "$@" | xargs -r clang-format --dry-run -Werror 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u
}

case "${1:-}" in
  --check)
    mapfile -t files < <(sources)
    mapfile -t waiting < <(pending)
    mapfile -t differ < <(differing "${files[@]}")
    declare -A is_pending=()
    declare -A is_differing=()
    for f in "${waiting[@]}"; do is_pending[$f]=1; done
    for f in "${differ[@]}"; do is_differing[$f]=1; done
    bad=() still=() done_now=()
    for f in "${files[@]}"; do
      if [ -n "${is_pending[$f]:-}" ]; then
        if [ -n "${is_differing[$f]:-}" ]; then still+=("$f"); else done_now+=("$f"); fi
      elif [ -n "${is_differing[$f]:-}" ]; then
        bad+=("$f")
      fi
    done
    for f in "${bad[@]}"; do echo "not formatted: $f (tools/format.sh $f)"; done
    for f in "${done_now[@]}"; do echo "note: $f is formatted now; its line in $pending_list can go"; done
    echo "clang-format: ${#files[@]} files, $((${#bad[@]} + ${#still[@]})) differ" \
         "(${#still[@]} of them listed in $pending_list, ${#bad[@]} not)"
    [ ${#bad[@]} -eq 0 ]
    ;;
  "")
    sources | xargs -r -P 4 -n 16 clang-format -i
    printf '# C++ sources not yet in the format of .clang-format, one a line: tools/format.sh --check\n# skips them. Empty since the whole tree was formatted (tools/format.sh).\n' > "$pending_list"
    echo "formatted $(sources | wc -l) files; $pending_list emptied"
    ;;
  -*)
    sed -n '2,8p' "$0"; exit 2
    ;;
  *)
    clang-format -i "$@"
    ;;
esac
