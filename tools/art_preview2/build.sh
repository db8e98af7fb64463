#!/bin/sh
# Builds the art preview tool next to this script (not part of the game's CMake build).
set -e
cd "$(dirname "$0")"
g++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror art_preview.cpp -o art_preview \
    $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
