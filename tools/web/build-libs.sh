#!/usr/bin/env bash
# Builds the SDL2 family for the browser (WebAssembly) from Debian's own source packages, so the web
# build uses the same library versions as the desktop one and needs nothing but Debian's archive.
#
#   tools/web/build-libs.sh OUT_DIR
#
# The built libraries and headers land in OUT_DIR/{lib,include}. They are cached in the user's cache
# folder, keyed by the versions of the source packages and of emscripten, so a second build (also from a
# fresh clone on the same machine) takes no time. emscripten's own ports download from the internet,
# which is why we do not use them.
set -euo pipefail
mkdir -p "$1"; out="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(dirname "$out")/libs-work"

# Source package name -> the folder name prefix it unpacks to.
packages=(libsdl2 libsdl2-image libsdl2-ttf freetype)

# The machine's apt sources name no deb-src entries: a private apt configuration under the build folder
# names deb-src for the same archives and suites as the machine's own "deb" sources.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
make_sources() {
    local list="$apt_dir/sources.list"
    : >"$list"
    : >"$apt_dir/sources.list.d/src.sources"
    # deb822 files: copy each stanza whose Types include "deb", as deb-src.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN{RS="";FS="\n"} {
               deb=0; out="";
               for(i=1;i<=NF;i++){ if($i ~ /^Types:/){ if($i ~ /(^|[ \t])deb([ \t]|$)/) deb=1; $i="Types: deb-src" }
                                   if($i !~ /^#/) out=out $i "\n" }
               if(deb) printf "%s\n", out }' "$f" >>"$apt_dir/sources.list.d/src.sources"
    done
    # one-line files
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$list"
    done
}
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
          -o "APT::Sandbox::User=root")

versions() {
    # "name=version" of each source package, as the private lists know them (empty before the update).
    for p in "${packages[@]}"; do
        v="$(apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
        echo "$p=$v"
    done
}

make_sources
if ! ls "$apt_dir"/lists/*Sources* >/dev/null 2>&1; then
    apt-get "${apt_opts[@]}" -qq update
fi
key="$( (versions; emcc --version | head -1; cat "$0") | sha256sum | cut -c1-16)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/dressmaker-web"
cache="$cache_root/libs-$key"
if [ -f "$cache/.complete" ]; then
    rm -rf "$out"; mkdir -p "$(dirname "$out")"; cp -a "$cache" "$out"
    echo "web libraries: from the cache ($cache)"
    exit 0
fi

src="$work/src"
mkdir -p "$src"
(
    cd "$src"
    for p in "${packages[@]}"; do
        ls -d "$src"/"$p"_*.dsc >/dev/null 2>&1 || apt-get "${apt_opts[@]}" -qq source --download-only "$p"
    done
)
unpack() {  # package -> unpacked folder
    local dsc; dsc="$(ls "$src"/"$1"_*.dsc | sort -V | tail -1)"
    local dir="$src/$1"
    if [ ! -d "$dir" ]; then dpkg-source -x "$dsc" "$dir" >/dev/null; fi
    echo "$dir"
}

prefix="$work/prefix"
rm -rf "$prefix"; mkdir -p "$prefix"
jobs="$(nproc)"
build() {  # name srcdir cmake-args...
    local name="$1" dir="$2"; shift 2
    echo "web libraries: building $name"
    emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$work/build-$name.log" 2>&1 \
        || { tail -40 "$work/build-$name.log"; exit 1; }
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/build-$name.log" 2>&1 \
        || { tail -40 "$work/build-$name.log"; exit 1; }
    cmake --install "$work/build-$name" >>"$work/build-$name.log" 2>&1
}

build sdl2 "$(unpack libsdl2)" -DSDL_THREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_image "$(unpack libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build sdl2_ttf "$(unpack libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_FREETYPE=ON

rm -rf "$out"; mkdir -p "$(dirname "$out")"; cp -a "$prefix" "$out"
mkdir -p "$cache_root"; rm -rf "$cache.tmp"; cp -a "$prefix" "$cache.tmp"; touch "$cache.tmp/.complete"
rm -rf "$cache"; mv "$cache.tmp" "$cache"
echo "web libraries: built and cached ($cache)"
