#!/usr/bin/env bash
# Builds the game for the web into BUILD_DIR (default build-web/): sidekick.html, .js, .wasm, .data.
#
#   tools/web/build.sh [BUILD_DIR] [JOBS]
#
# The libraries come from tools/web/build-libs.sh (built once, cached outside the build folder). Debian's
# emscripten 3.1.6 needs, besides: EM_CACHE unset (its frozen cache holds every library variant; an empty
# cache folder fails with "FROZEN_CACHE is set, but cache file is missing"), NODE_PATH=/usr/share/nodejs
# (its node does not search Debian's node modules: "Cannot find module 'acorn'"), and -sMINIFY_HTML=0 at
# the link of an .html page (its HTML minifier crashes at -O1 and above; see tools/web/web.cmake).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-web}
jobs=${2:-8}
mkdir -p "$build"
build=$(cd "$build" && pwd)

unset EM_CACHE
export NODE_PATH=/usr/share/nodejs

prefix=$("$here/build-libs.sh" "$build/libs" "$jobs" | tail -n 1)
[ -f "$prefix/.complete" ] || { echo "web: no library prefix" >&2; exit 1; }

emcmake cmake -S "$root" -B "$build/game" -DCMAKE_BUILD_TYPE=Release -DSIDEKICK_WEB_PREFIX="$prefix" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build/game" -j"$jobs"
for ext in html js wasm data; do
    cp -f "$build/game/sidekick.$ext" "$build/sidekick.$ext"
done
echo "web: built $build/sidekick.html"
