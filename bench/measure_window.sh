#!/usr/bin/env bash
# Whole-process figures of the game in its window, against a bare SDL2 program, in the same run under
# Xvfb: time from start to the first presented frame, peak resident memory, and CPU seconds per minute
# while idling on the menu at 60 frames a second.
#
#   bench/measure_window.sh [--runs N] [--idle SECONDS] [--settle SECONDS] [--build DIR]
#                           [--render-driver NAME] [--size WxH]
#
# Needs a release build (cmake --preset release && cmake --build --preset release -j8), Xvfb (xvfb-run)
# and nothing else on the display. How it measures:
# - Both programs get bench/libfirst_present.so preloaded: it notes the wall-clock time of the first
#   SDL_RenderPresent, and the number of frames presented so far (for the frame rate).
# - Start-up: the time from just before exec to the first present, --runs times each, the two programs
#   taking turns (which one goes first alternates); the median is reported.
# - Idle: both programs start together and stay up side by side; after --settle seconds (the game is on
#   its menu by then, its loading screen over) their CPU time (user + system, all threads, from
#   /proc/PID/stat) is read, and again after --idle more seconds; CPU seconds per minute is the
#   difference scaled to 60 s, shown also for the main thread alone and for Mesa's software rasteriser
#   threads (llvmpipe: Xvfb's OpenGL has no GPU). Peak memory is VmHWM from /proc/PID/status at the end
#   (start-up peaks included). Frames per second over the idle stretch come from the present counter;
#   loop turns a second from the probe's count of SDL_PollEvent calls that found the queue empty (the
#   game presents only frames that changed, so its loop turns are what says whether it keeps 60).
# - Each program runs with its own empty HOME (the game's settings file stays out of the way) and
#   SDL_AUDIODRIVER=dummy (the game mixes sound as it would with a sound card; the bare program opens
#   no sound). The game is started as a player would start it: no options. --render-driver sets
#   SDL_RENDER_DRIVER for both (e.g. "software": SDL's own blitter instead of OpenGL). --size opens both
#   windows at that size (default 1200x800; the Xvfb screen is made large enough for it).
set -euo pipefail

runs=5
idle=60
settle=8
build=""
driver=""
size=""
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --idle) idle="$2"; shift 2 ;;
        --settle) settle="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        --render-driver) driver="$2"; shift 2 ;;
        --size) size="$2"; shift 2 ;;
        --inside-xvfb) inside=1; shift ;;
        -h|--help) sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "measure_window.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${build:-$root/build/release}"
game="$build/dressmaker"
bare="$build/bench/bare_sdl"
probe="$build/bench/libfirst_present.so"
for f in "$game" "$bare" "$probe"; do
    if [ ! -e "$f" ]; then
        echo "measure_window.sh: $f is missing (cmake --preset release && cmake --build --preset release -j8)" >&2
        exit 2
    fi
done

# Re-run inside a fresh Xvfb server of our own.
if [ -z "${inside:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "measure_window.sh: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }
    screen="1920x1080"
    [ -n "$size" ] && screen="4096x2304"
    exec xvfb-run -a -s "-screen 0 ${screen}x24" "$0" --inside-xvfb --runs "$runs" --idle "$idle" \
        --settle "$settle" --build "$build" ${driver:+--render-driver "$driver"} ${size:+--size "$size"}
fi

work="$(mktemp -d /tmp/dm_measure_window.XXXXXX)"
pids=()
cleanup() {
    for p in "${pids[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

ticks="$(getconf CLK_TCK)"

# run_env NAME: the environment both programs share, with a HOME of their own.
run_env() {
    mkdir -p "$work/home-$1"
    echo "HOME=$work/home-$1 SDL_AUDIODRIVER=dummy LD_PRELOAD=$probe${driver:+ SDL_RENDER_DRIVER=$driver}"
}

command_of() {
    case "$1" in
        game) echo "$game${size:+ --size $size}" ;;
        bare) echo "$bare${size:+ --size $size}" ;;
    esac
}

# startup NAME: seconds from exec to the first present (the program ends right after it).
startup() {
    local name="$1" mark="$work/first-$1"
    rm -f "$mark"
    local t0="$EPOCHREALTIME"
    # shellcheck disable=SC2046
    env $(run_env "$name") DM_FIRST_PRESENT_FILE="$mark" DM_EXIT_AFTER_FIRST_PRESENT=1 \
        timeout 60 $(command_of "$name") >/dev/null 2>&1 || true
    if [ ! -s "$mark" ]; then
        echo "nan"
        return
    fi
    awk -v a="$t0" -v b="$(cat "$mark")" 'BEGIN { printf "%.4f", b - a }'
}

lowest() { tr ' ' '\n' | grep -v '^$' | sort -g | head -1; }
highest() { tr ' ' '\n' | grep -v '^$' | sort -g | tail -1; }
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# CPU ticks of the process's main thread, and of Mesa's software rasteriser threads (llvmpipe-N).
main_ticks() { awk '{ print $14 + $15 }' "/proc/$1/task/$1/stat"; }
raster_ticks() {
    local sum=0 t
    for t in /proc/"$1"/task/*; do
        if [[ "$(cat "$t/comm" 2>/dev/null)" == llvmpipe* ]]; then
            sum=$((sum + $(awk '{ print $14 + $15 }' "$t/stat" 2>/dev/null || echo 0)))
        fi
    done
    echo "$sum"
}
per_minute() { awk -v a="$1" -v b="$2" -v hz="$ticks" -v s="$idle" 'BEGIN { printf "%.2f", (b - a) / hz / s * 60 }'; }
present_count() { cat "$work/presents-$1" 2>/dev/null || echo "0 0 0"; }

echo "Start-up to the first presented frame ($runs runs each, taking turns)..."
game_times=""
bare_times=""
for ((r = 0; r < runs; r++)); do
    if ((r % 2 == 0)); then
        game_times+=" $(startup game)"
        bare_times+=" $(startup bare)"
    else
        bare_times+=" $(startup bare)"
        game_times+=" $(startup game)"
    fi
done
game_start="$(echo "$game_times" | median)"
bare_start="$(echo "$bare_times" | median)"
echo "  game:$game_times"
echo "  bare:$bare_times"

echo "Idling side by side: $settle s to settle, then $idle s measured..."
declare -A pid
for name in game bare; do
    # shellcheck disable=SC2046
    env $(run_env "$name") DM_PRESENT_LOG="$work/presents-$name" $(command_of "$name") \
        >"$work/out-$name.log" 2>&1 &
    pid[$name]=$!
    pids+=("$!")
done
sleep "$settle"
declare -A cpu0 main0 raster0 frames0 time0 turns0
for name in game bare; do
    if ! kill -0 "${pid[$name]}" 2>/dev/null; then
        echo "measure_window.sh: the $name program ended early; its output:" >&2
        cat "$work/out-$name.log" >&2
        exit 1
    fi
    cpu0[$name]="$(cpu_ticks "${pid[$name]}")"
    main0[$name]="$(main_ticks "${pid[$name]}")"
    raster0[$name]="$(raster_ticks "${pid[$name]}")"
    read -r frames0[$name] time0[$name] turns0[$name] < <(present_count "$name")
done
sleep "$idle"
declare -A cpu_min main_min raster_min rss fps turns
for name in game bare; do
    c1="$(cpu_ticks "${pid[$name]}")"
    m1="$(main_ticks "${pid[$name]}")"
    r1="$(raster_ticks "${pid[$name]}")"
    read -r f1 t1 l1 < <(present_count "$name")
    cpu_min[$name]="$(per_minute "${cpu0[$name]}" "$c1")"
    main_min[$name]="$(per_minute "${main0[$name]}" "$m1")"
    raster_min[$name]="$(per_minute "${raster0[$name]}" "$r1")"
    fps[$name]="$(awk -v a="${frames0[$name]}" -v b="$f1" -v ta="${time0[$name]}" -v tb="$t1" 'BEGIN { if (tb > ta) printf "%.1f", (b - a) / (tb - ta); else print "nan" }')"
    turns[$name]="$(awk -v a="${turns0[$name]:-0}" -v b="${l1:-0}" -v ta="${time0[$name]}" -v tb="$t1" 'BEGIN { if (tb > ta) printf "%.1f", (b - a) / (tb - ta); else print "nan" }')"
    rss[$name]="$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/${pid[$name]}/status")"
done
for name in game bare; do kill -TERM "${pid[$name]}" 2>/dev/null || true; done
for name in game bare; do wait "${pid[$name]}" 2>/dev/null || true; done
pids=()

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "nan" }'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { if (r == "nan") print "not measured"; else if (r <= g) print "within"; else print "OVER" }'; }

start_ratio="$(ratio "$game_start" "$bare_start")"
rss_ratio="$(ratio "${rss[game]}" "${rss[bare]}")"
cpu_ratio="$(ratio "${cpu_min[game]}" "${cpu_min[bare]}")"
echo
printf "%-34s %10s %10s %8s   %s\n" "" "game" "bare SDL" "ratio" "goal"
printf "%-34s %10s %10s %8s   %s\n" "start-up to first frame (s)" "$game_start" "$bare_start" "$start_ratio" \
    "1.3x: $(verdict "$start_ratio" 1.3)"
printf "%-34s %10s %10s\n" "  best of the runs" "$(echo "$game_times" | lowest)" "$(echo "$bare_times" | lowest)"
printf "%-34s %10s %10s\n" "  worst of the runs" "$(echo "$game_times" | highest)" "$(echo "$bare_times" | highest)"
printf "%-34s %10s %10s %8s   %s\n" "peak resident memory (MB)" "${rss[game]}" "${rss[bare]}" "$rss_ratio" \
    "1.5x: $(verdict "$rss_ratio" 1.5)"
printf "%-34s %10s %10s %8s   %s\n" "CPU s per minute idling" "${cpu_min[game]}" "${cpu_min[bare]}" "$cpu_ratio" \
    "2x: $(verdict "$cpu_ratio" 2)"
printf "%-34s %10s %10s %8s\n" "  of which the main thread" "${main_min[game]}" "${main_min[bare]}" \
    "$(ratio "${main_min[game]}" "${main_min[bare]}")"
printf "%-34s %10s %10s %8s\n" "  of which the GL rasteriser" "${raster_min[game]}" "${raster_min[bare]}" \
    "$(ratio "${raster_min[game]}" "${raster_min[bare]}")"
printf "%-34s %10s %10s\n" "frames presented a second idling" "${fps[game]}" "${fps[bare]}"
printf "%-34s %10s %10s\n" "  loop turns a second" "${turns[game]}" "${turns[bare]}"
if [ "${raster_min[game]}" != "0.00" ]; then
    echo "(the GL rasteriser is Mesa's llvmpipe: without a GPU, Xvfb's OpenGL draws on the CPU in threads"
    echo " of the program; on a machine with a GPU that part of the work leaves the CPU)"
fi
