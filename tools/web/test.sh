#!/usr/bin/env bash
# The browser build's tests: builds the site (tools/web.sh --build-only), then plays it in Debian's
# Chromium, headless, over the DevTools protocol (tests/web). Exits 77 (skipped) with a message only
# where no Chromium can run; any other failure fails.
#   tools/web/test.sh [DESKTOP_EXE]   the desktop build to compare the page with (default build/debug)
set -euo pipefail
cd "$(dirname "$0")/../.."
export DRESSMAKER_EXE="${1:-${DRESSMAKER_EXE:-$PWD/build/debug/dressmaker}}"
bash tools/web.sh --build-only
chromium_bin="${CHROMIUM:-$(command -v chromium || true)}"
sandbox=(); if [ "$(id -u)" -eq 0 ]; then sandbox=(--no-sandbox); fi  # Chromium refuses to start as root with its sandbox
if [ -z "$chromium_bin" ] || ! "$chromium_bin" --headless "${sandbox[@]}" --disable-gpu --dump-dom about:blank >/dev/null 2>&1; then
    echo "SKIPPED: the browser tests need Chromium (apt-get install chromium), and none can run here"
    exit 77
fi
if [ ! -d tests/web/node_modules/playwright-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
cd tests/web
exec node --test --test-concurrency=1 .
