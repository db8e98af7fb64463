#!/usr/bin/env bash
# The game in a web browser: installs what is missing (Debian's packages), builds the WebAssembly build
# into build/web/site, and serves it on 127.0.0.1 (the address is printed).
#
#   bash tools/web.sh                 build and serve on a free port
#   bash tools/web.sh --port 8080     build and serve on that port
#   bash tools/web.sh --build-only    build only
#
# The SDL family for the browser is built once from Debian's source packages and cached in the user's
# cache folder (tools/web/build-libs.sh); later builds take seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=0
while [ $# -gt 0 ]; do
    case "$1" in
        --build-only) serve=0 ;;
        --port) port="${2:?--port needs a number}"; shift ;;
        -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
        *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
bash tools/install-deps.sh web
export NODE_PATH=/usr/share/nodejs
bash tools/web/build-libs.sh build/web/libs
if [ ! -f build/web/game/build.ninja ]; then
    emcmake cmake -S . -B build/web/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DDRESSMAKER_WEB_LIBS="$PWD/build/web/libs" >build/web/configure.log 2>&1 \
        || { cat build/web/configure.log; exit 1; }
fi
cmake --build build/web/game -j "$(nproc)"
node tools/web/assemble.mjs build/web/game build/web/site
if [ "$serve" -eq 1 ]; then
    exec node tools/web/serve.mjs build/web/site "$port"
fi
