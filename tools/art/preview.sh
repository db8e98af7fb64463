#!/usr/bin/env bash
# Draws the art onto PNG sheets through the game's own art loader (art_preview, built with the game):
# every variant of every kind, labelled, on a checkerboard, and the mock-ups of tools/art/layouts/.
# usage: tools/art/preview.sh [OUT_DIR] [ART_DIR]   (default /tmp/art_preview, the repository's assets/art)
# PRESET=release picks another build (default debug). Exits with 1 when any sprite drew as the placeholder.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-/tmp/art_preview}"
art="${2:-$root/assets/art}"
preset="${PRESET:-debug}"
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target art_preview -j 4 >/dev/null
p="build/$preset/art_preview"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy
status=0
sheet() { "$p" sheet "$art" "$out/$1.png" "$2" "${@:3}" || { echo "placeholder drawn in $1.png"; status=1; }; }
scene() { "$p" scene "$art" "$out/scene_$1.png" "$2" "tools/art/layouts/$1.txt" || { echo "placeholder drawn in scene_$1.png"; status=1; }; }

sheet dresses 150 dress1 dress2 dress3 dress4 dress_piece
sheet people 300 customer1 customer1_closed customer2 customer2_closed customer3 customer3_closed customer4 \
    customer4_closed shopper shopper_step
sheet buttons 120 button_play button_next button_rate button_more button_privacy button_accept button_close \
    button_yes button_no button_leave button_watch arrow_left arrow_right hand_hint ad_badge sparkle \
    decoration_flower decoration_star decoration_balloon decoration_spool texture_button sew_button_icon
sheet panels 160 panel logo loading_bar_back loading_bar_fill list_board grid_cell cart cart_front
sheet backgrounds 300 bg_loading bg_menu bg_counter bg_showcase dressing_screen bg_register bg_table \
    aisle_segment aisle_end counter_front counter_drawer
sheet supplies 110 thread needlebox button chalk towel inchtape scissors iron shower
sheet checkout 120 belt belt_stripes till bag calculator key note10 note50 coin receipt price_tag \
    sign_enter_price sign_wrong
sheet tailoring 120 cloth_roll cloth_unrolled cloth_piece inchtape_open cut_line steam water_drop water_dots \
    wrinkles chalk_big dot iron_big shower_big scissors_big scissors_closed
sheet stitching 110 machine machine_needle machine_wheel machine_thread thread_dori thread_up stitch \
    needle_threaded button_big button_top
for layout in tools/art/layouts/*.txt; do
    name="$(basename "$layout" .txt)"
    ppu=80
    [ "$name" = aisle ] && ppu=50
    scene "$name" "$ppu"
done
echo "previews in $out"
exit $status
