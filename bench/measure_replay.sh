#!/usr/bin/env bash
# The windowed replay (bench_window_replay) at several window sizes under one Xvfb, with the bare SDL
# program open at the same size beside it (its peak memory is the yardstick), and optionally a second
# build of the game replaying side by side in the same run (before and after a change).
#
#   bench/measure_replay.sh [--sizes "1200x800 2560x1440 3840x2160"] [--games N] [--seed N]
#                           [--build DIR] [--peer DIR] [--turns] [--out DIR] [--fast] [--sound]
#
# Needs release builds (cmake --preset release && cmake --build --preset release -j8) and xvfb-run.
# - For each size, the replay of --build (and of --peer's, started at the same moment) and bare_sdl at
#   that size run together; bare_sdl runs as long as the replay and its VmHWM is read just before it
#   ends. Each program's full report goes to --out (default: a fresh folder under /tmp), one file per
#   build and size; the summary lines (RESULT ...) are printed at the end, with each build's scene
#   entries read from its frame file by bench/entry_frames.py (the same reading for both builds).
# - --turns: the peer's replay runs after --build's at each size instead of at the same moment, each with
#   a bare_sdl of its own beside it. Two replays of one recording started together enter every scene at
#   the same moment, so each one's entry frames wait on the other's whole-window presents in the one X
#   server; taking turns keeps one run's figures for both builds without that.
# - --fast passes --fast on (no vsync, no wait between frames: for memory over many games).
# - --sound passes --sound on (the game's clips made and held by a mixer on SDL's dummy audio driver, as
#   the game holds them; the replay itself stays silent).
# - The Xvfb screen is 4096x2304, so that a 3840x2160 window fits (windows larger than 95% of the screen
#   are shrunk to fit).
set -euo pipefail

sizes="1200x800 2560x1440 3840x2160"
games=1
seed=1
build=""
peer=""
out=""
fast=""
sound=""
turns=""
while [ $# -gt 0 ]; do
    case "$1" in
        --sizes) sizes="$2"; shift 2 ;;
        --games) games="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        --peer) peer="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        --fast) fast="--fast"; shift ;;
        --sound) sound="--sound"; shift ;;
        --turns) turns="--turns"; shift ;;
        --inside-xvfb) inside=1; shift ;;
        -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "measure_replay.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${build:-$root/build/release}"
out="${out:-$(mktemp -d /tmp/dm_measure_replay.XXXXXX)}"
mkdir -p "$out"
for f in "$build/bench/bench_window_replay" "$build/bench/bare_sdl" ${peer:+"$peer/bench/bench_window_replay"}; do
    if [ ! -x "$f" ]; then
        echo "measure_replay.sh: $f is missing (cmake --preset release && cmake --build --preset release -j8)" >&2
        exit 2
    fi
done

if [ -z "${inside:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "measure_replay.sh: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }
    exec xvfb-run -a -s "-screen 0 4096x2304x24" "$0" --inside-xvfb --sizes "$sizes" --games "$games" \
        --seed "$seed" --build "$build" ${peer:+--peer "$peer"} --out "$out" $fast $sound $turns
fi

export SDL_AUDIODRIVER=dummy
# One replay of `which` (build or peer) from `dir` at `size`, in the background; its pid in $!.
replay() {
    local which="$1" dir="$2" size="$3"
    HOME="$out" "$dir/bench/bench_window_replay" --size "$size" --games "$games" --seed "$seed" $fast $sound \
        --csv "$out/frames-$which-$size.csv" >"$out/$which-$size.txt" 2>&1 &
}
# Waits for the replays in "${pids[@]}", then reads bare_sdl's peak (pid $1) into bare-$2.txt.
finish() {
    local bare="$1" name="$2" status=0
    for p in "${pids[@]}"; do wait "$p" || status=1; done
    bare_mb="$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$bare/status" 2>/dev/null || echo nan)"
    kill -TERM "$bare" 2>/dev/null || true
    wait "$bare" 2>/dev/null || true
    echo "bare_sdl $size peak_mb=$bare_mb" >"$out/$name.txt"
    [ "$status" = 0 ] || echo "measure_replay.sh: a replay at $size failed (see $out)" >&2
}
for size in $sizes; do
    with=""
    [ -n "$peer" ] && with=" side by side with $peer"
    [ -n "$peer" ] && [ -n "$turns" ] && with=", then $peer's"
    echo "== $size: replaying $games game(s)$with..."
    "$build/bench/bare_sdl" --size "$size" >/dev/null 2>&1 &
    bare=$!
    pids=()
    replay build "$build" "$size"
    pids+=("$!")
    if [ -n "$peer" ] && [ -z "$turns" ]; then
        replay peer "$peer" "$size"
        pids+=("$!")
    fi
    finish "$bare" "bare-$size"
    if [ -n "$peer" ] && [ -n "$turns" ]; then
        "$build/bench/bare_sdl" --size "$size" >/dev/null 2>&1 &
        bare=$!
        pids=()
        replay peer "$peer" "$size"
        pids+=("$!")
        finish "$bare" "bare-peer-$size"
    fi
done

echo
echo "Reports in $out"
for size in $sizes; do
    grep -h '^RESULT' "$out/build-$size.txt" | sed 's/^RESULT/build/' || true
    [ -n "$peer" ] && { grep -h '^RESULT' "$out/peer-$size.txt" | sed 's/^RESULT/peer /' || true; }
    cat "$out/bare-$size.txt"
    [ -f "$out/bare-peer-$size.txt" ] && sed 's/^bare_sdl/bare_sdl (beside the peer)/' "$out/bare-peer-$size.txt"
done
# Scene entries, both builds read the same way (start-up left out).
if command -v python3 >/dev/null; then
    for size in $sizes; do
        for which in build ${peer:+peer}; do
            if [ -f "$out/frames-$which-$size.csv" ]; then
                python3 "$root/bench/entry_frames.py" "$out/frames-$which-$size.csv" | tail -n 1 |
                    sed "s/^ */$which $size: /"
            fi
        done
    done
fi
