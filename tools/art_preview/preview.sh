#!/bin/sh
# Builds art_preview and renders contact sheets and scene mock-ups of the art with SDL2_image (nanosvg), the
# renderer the game uses. Usage: tools/art_preview/preview.sh [OUT_DIR]   (default /tmp/art_preview_out)
set -e
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-/tmp/art_preview_out}"
mkdir -p "$out" "$here/build"
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror "$here/art_preview.cpp" \
    $(pkg-config --cflags --libs SDL2_image SDL2_ttf) -o "$here/build/art_preview"
p="$here/build/art_preview"
cd "$root/assets/art"
export SDL_VIDEODRIVER=dummy

variants() { v=$2; while [ "$v" -le "$3" ]; do printf '%s#%s ' "$1" "$v"; v=$((v + 1)); done; }

for d in 1 2 3 4; do
    $p sheet "$out/dress$d.png" 6 150 200 check $(variants dress$d.svg 1 12)
done
$p sheet "$out/customers.png" 5 150 300 check customer1.svg customer1_closed.svg customer2.svg \
    customer2_closed.svg shopper.svg customer3.svg customer3_closed.svg customer4.svg customer4_closed.svg \
    shopper_step.svg
$p sheet "$out/buttons.png" 6 160 160 check button_play.svg button_next.svg button_rate.svg button_more.svg \
    button_privacy.svg button_accept.svg button_close.svg button_yes.svg button_no.svg arrow_left.svg \
    arrow_right.svg hand_hint.svg ad_badge.svg sparkle.svg decoration_flower.svg decoration_star.svg \
    decoration_balloon.svg decoration_spool.svg
$p sheet "$out/panels.png" 4 320 220 check $(variants panel.svg 1 6) logo.svg loading_bar_back.svg \
    loading_bar_fill.svg list_board.svg grid_cell.svg cart.svg cart_front.svg
$p sheet "$out/backgrounds.png" 2 600 400 check bg_loading.svg bg_menu.svg bg_counter.svg bg_showcase.svg \
    aisle_segment.svg aisle_end.svg counter_front.svg

# Scene mock-ups at world positions (units; y up; 80 px per unit).
$p scene "$out/scene_loading.png" 80 15 10 bg_loading.svg@0,0,15,10 logo.svg@0,1.5,8,3 \
    loading_bar_back.svg@0,-2,8,0.8 loading_bar_fill.svg@-1.2,-2,5.6,0.8
$p scene "$out/scene_menu.png" 80 15 10 bg_menu.svg@0,0,15,10 logo.svg@0,2.4,7,2.625 \
    button_play.svg@0,-0.6,2.4,2.4 button_rate.svg@-4.6,-2.36,1.4,1.4 button_more.svg@4.6,-2.36,1.4,1.4 \
    button_privacy.svg@-6.5,-4.2,1,1 ad_badge.svg@6.5,-4.2,1.2,1.2
$p scene "$out/scene_exit.png" 80 15 10 bg_menu.svg@0,0,15,10 panel.svg#2@0,0,8,5 \
    button_yes.svg@-1.6,-0.8,2.4,1.3 button_no.svg@1.6,-0.8,2.4,1.3 button_rate.svg@-1,1.2,1.2,1.2 \
    button_more.svg@1,1.2,1.2,1.2
$p scene "$out/scene_counter.png" 80 15 10 bg_counter.svg@0,0,15,10 customer2.svg@-4.5,-0.5,3,6 \
    counter_front.svg@0,-3.5,15,3 list_board.svg@3.8,0.4,5,8 grid_cell.svg@2.8,1.5,1.6,1.6 \
    dress2.svg#10@3.7,-1.7,1.8,2.4 button_next.svg@-1,-1,2.4,1.6 hand_hint.svg@-1,0.6,1.2,1.5
$p scene "$out/scene_aisle.png" 50 36 10 aisle_end.svg@-16.5,0,3,10 aisle_segment.svg@-7.5,0,15,10 \
    aisle_segment.svg@7.5,0,15,10 aisle_end.svg@16.5,0,3,10 shopper.svg@-3,-3,2,4 cart.svg@0,-3,3.5,3 \
    dress1.svg#3@-0.3,-2.5,0.75,1 cart_front.svg@0,-3,3.5,3 arrow_left.svg@-6.5,-4,1.6,1.6 \
    arrow_right.svg@6.5,-4,1.6,1.6
$p scene "$out/scene_showcase.png" 80 15 10 bg_showcase.svg@0,0,15,10 customer4.svg@0,-1,3,6 \
    dress4.svg#6@-3.5,-2.4,1.5,2 button_next.svg@0,-2.3,2.4,1.6
echo "previews in $out"
