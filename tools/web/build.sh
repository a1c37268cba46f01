#!/usr/bin/env bash
# Builds the game for the web into BUILD_DIR (default build-web/): sidekick.html, .js, .wasm, .data, the
# web app manifest, the service worker (sw.js), the icons, and a .gz (zopfli) and a .br beside each text file
# for a server that sends them compressed (tools/web/serve.py).
#
#   SIDEKICK_ICON_TOOL=build/sidekick_icon tools/web/build.sh [BUILD_DIR] [JOBS]
#
# The icons are drawn from the game's art by the native sidekick_icon (tools/web/Icon.cpp), which `make web`
# builds first.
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
icon_tool=${SIDEKICK_ICON_TOOL:?set SIDEKICK_ICON_TOOL to the native sidekick_icon (make web builds it)}
"$icon_tool" "$build"
# Losslessly smaller (about 40%): a phone fetches them with the page's first start.
optipng -quiet -o2 -strip all "$build"/icon-512.png "$build"/icon-192.png "$build"/apple-touch-icon.png "$build"/favicon-32.png
cp -f "$here/sidekick.webmanifest" "$build/sidekick.webmanifest"

# The build's id (what its files hold) names the service worker's cache; the page shows it in a meta tag.
files=(sidekick.html sidekick.js sidekick.wasm sidekick.data sidekick.webmanifest icon-192.png icon-512.png
       apple-touch-icon.png favicon-32.png)
build_id=$(cd "$build" && cat "${files[@]}" | sha256sum | cut -c1-16)
size() { stat -c %s "$build/$1"; }
sed -i -e "s|/\*SIDEKICK_SIZES\*/|\"wasm\": $(size sidekick.wasm), \"data\": $(size sidekick.data)|" \
       -e "s|SIDEKICK_BUILD|$build_id|" "$build/sidekick.html"
list=$(printf '"%s", ' "${files[@]}")
sed -e "s|SIDEKICK_BUILD|$build_id|" -e "s|SIDEKICK_FILES|[${list%, }]|" "$here/sw.js" >"$build/sw.js"

# Precompressed copies for the server (a browser asks for br or gzip; images are compressed already). The
# gzip copies come from zopfli: the same format, about 4.5% smaller than gzip -9 (some 7 s more to build).
for file in sidekick.html sidekick.js sidekick.wasm sidekick.data sidekick.webmanifest sw.js; do
    zopfli -c "$build/$file" >"$build/$file.gz"
    brotli -q 11 -f -o "$build/$file.br" "$build/$file"
done
echo "web: built $build/sidekick.html (build $build_id)"
