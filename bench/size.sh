#!/usr/bin/env bash
# What the game ships: the stripped executable and the assets it loads at run time, against 5 MB.
#
#   bench/size.sh [--build DIR]
#
# - The executable: a copy of build/release/dressmaker with every symbol stripped (strip --strip-all),
#   as a package would ship it. Its sounds are synthesised by code inside it, so they are in this figure.
# - The assets: every file under assets/ that the game reads at run time (the SVG art and its palette
#   files); the C++ sound sources are compiled into the executable and the catalogues (*.md) are notes
#   for the artists, so neither counts. Shown also packed (tar | xz -9), as a download would be.
# - Shared libraries (SDL2 and friends, the C++ runtime) and the system font come with the system and
#   are listed, not counted.
# 1 MB = 1,000,000 bytes.
set -euo pipefail

build=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "size.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${build:-$root/build/release}"
exe="$build/dressmaker"
if [ ! -x "$exe" ]; then
    echo "size.sh: $exe is missing (cmake --preset release && cmake --build --preset release -j8)" >&2
    exit 2
fi

work="$(mktemp -d /tmp/dm_size.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/dressmaker"
strip --strip-all "$work/dressmaker"
exe_bytes="$(stat -c %s "$work/dressmaker")"
unstripped="$(stat -c %s "$exe")"

mapfile -t assets < <(cd "$root" && find assets -type f ! -name '*.cpp' ! -name '*.hpp' ! -name '*.md' | sort)
asset_bytes=0
for f in "${assets[@]}"; do asset_bytes=$((asset_bytes + $(stat -c %s "$root/$f"))); done
packed_bytes="$(cd "$root" && tar -cf - "${assets[@]}" | xz -9 -c | wc -c)"
total=$((exe_bytes + asset_bytes))

mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1e6 }'; }
echo "executable, stripped        $(mb "$exe_bytes")  ($(mb "$unstripped") before stripping)"
size "$work/dressmaker" | awk 'NR == 2 { printf "  text %.2f MB, data %.2f MB, bss %.2f MB\n", $1 / 1e6, $2 / 1e6, $3 / 1e6 }'
echo "assets read at run time     $(mb "$asset_bytes")  (${#assets[@]} files; $(mb "$packed_bytes") packed with xz)"
for kind in svg pal; do
    n=0
    b=0
    for f in "${assets[@]}"; do
        if [[ "$f" == *."$kind" ]]; then
            n=$((n + 1))
            b=$((b + $(stat -c %s "$root/$f")))
        fi
    done
    echo "  .$kind: $n files, $(mb "$b")"
done
verdict="under"
if [ "$total" -ge 5000000 ]; then verdict="OVER"; fi
echo "together                    $(mb "$total"): $verdict the 5 MB goal"
needed="$(readelf -d "$exe" | awk -F'[][]' '/NEEDED/ { printf "%s ", $2 }')"
echo "shared libraries it links (from the system, not counted): $needed"
echo "  ($(ldd "$exe" | grep -c '=>') libraries with what they pull in)"
