#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Dressmaker need.
# Idempotent and quick when everything is already there: it asks apt only for what is missing.
#   tools/install-deps.sh        the desktop game, its tests and benchmarks
#   tools/install-deps.sh web    also the browser build (emscripten, the tools that fetch and unpack
#                                Debian's SDL sources, node) and its tests (Chromium)
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libfontconfig-dev fonts-dejavu-core
  libgtest-dev googletest libgmock-dev libbenchmark-dev libbox2d-dev libtweeny-dev nlohmann-json3-dev
  xvfb xauth imagemagick libegl-mesa0 libgl1-mesa-dri
  valgrind clang libclang-rt-14-dev
  clang-format python3
)
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten dpkg-dev xz-utils librsvg2-bin fonttools chromium)
  # Node and npm may come from elsewhere than Debian (a newer node): only when there is none.
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
