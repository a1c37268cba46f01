#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf and Box2D for emscripten into one static prefix, once, and prints the
# prefix's path on the last line of standard output.
#
#   tools/web/build-libs.sh WORK_DIR [JOBS]
#
# The prefix is cached outside any build folder, under ${XDG_CACHE_HOME:-$HOME/.cache}/sidekick-web/KEY,
# where KEY names the toolchain's and the libraries' versions and this recipe's number; a fresh clone on the
# same machine reuses it, a machine without it builds it here from scratch (SDL2's configure alone takes
# about four minutes: every check is a full emcc link). WORK_DIR (inside the build folder) holds the private
# apt configuration, the downloaded sources and the library build trees.
#
# The library sources are Debian's own source packages, fetched with `apt-get source` from the archive this
# machine is already configured for: the deb-src configuration is made here, at build time, from the
# system's own /etc/apt/sources.list.d/*.sources (or /etc/apt/sources.list), and used through apt options,
# so the system's apt configuration stays untouched and no archive address is written anywhere else.
#
# Toolchain quirks (Debian's emscripten 3.1.6):
# - EM_CACHE must stay unset: Debian ships a frozen cache holding every library variant; an empty cache
#   folder fails with "FROZEN_CACHE is set, but cache file is missing".
# - NODE_PATH=/usr/share/nodejs: the installed node does not search Debian's node modules otherwise
#   ("Cannot find module 'acorn'").
set -euo pipefail

work=${1:?usage: build-libs.sh WORK_DIR [JOBS]}
jobs=${2:-8}
recipe=1  # raise when the flags below change, so old prefixes are not reused

unset EM_CACHE
export NODE_PATH=/usr/share/nodejs

log() { echo "web-libs: $*" >&2; }

mkdir -p "$work"
work=$(cd "$work" && pwd)

# The private deb-src configuration, made from the system's own sources (deb entries become deb-src).
apt_dir="$work/apt"
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
source_lists_read=false
read_source_lists() {
    $source_lists_read && return 0
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    shopt -s nullglob
    for file in /etc/apt/sources.list.d/*.sources; do
        sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$file" >"$apt_dir/sources/$(basename "$file").list"
    done
    shopt -u nullglob
    log "reading the source package lists"
    apt-get "${apt_options[@]}" update -qq >&2
    source_lists_read=true
}

# The versions the archive offers now: from the system's package lists (no network), or, when those are
# empty (a machine whose lists were cleaned), from the source package lists.
candidate() {  # BINARY_PACKAGE SOURCE_PACKAGE
    local version
    version=$(apt-cache policy "$1" 2>/dev/null | awk '/Candidate:/ {print $2; exit}')
    if [ -z "$version" ] || [ "$version" = "(none)" ]; then
        read_source_lists
        version=$(apt-cache "${apt_options[@]}" showsrc "$2" 2>/dev/null | awk '/^Version:/ {print $2}' |
                  sort -V | tail -n 1)
    fi
    echo "$version"
}
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
sdl_version=$(candidate libsdl2-dev libsdl2)
ttf_version=$(candidate libsdl2-ttf-dev libsdl2-ttf)
freetype_version=$(candidate libfreetype-dev freetype)
box2d_version=$(candidate libbox2d-dev box2d)
for v in "$sdl_version" "$ttf_version" "$freetype_version" "$box2d_version"; do
    if [ -z "$v" ] || [ "$v" = "(none)" ]; then
        log "the archive names no version of SDL2, SDL2_ttf, FreeType or Box2D"
        exit 1
    fi
done
key="em${emscripten_version}-sdl${sdl_version}-ttf${ttf_version}-ft${freetype_version}-b2d${box2d_version}-r${recipe}"
key=${key//[^A-Za-z0-9._+-]/_}
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/sidekick-web"
prefix="$cache_root/$key"

mkdir -p "$cache_root"
# One build at a time per cache (a second clone building at once waits, then reuses the first's prefix).
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    log "reusing $prefix"
    echo "$prefix"
    exit 0
fi

read_source_lists

src_dir="$work/sources"
rm -rf "$src_dir"
mkdir -p "$src_dir"
(cd "$src_dir" && apt-get "${apt_options[@]}" source --download-only -qq libsdl2 libsdl2-ttf freetype box2d >&2)
for dsc in "$src_dir"/*.dsc; do
    (cd "$src_dir" && dpkg-source -x --skip-patches "$(basename "$dsc")" >&2)
done
unpacked() {  # the unpacked tree of one source package
    local found
    found=$(find "$src_dir" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1)
    [ -n "$found" ] || { log "no unpacked source for $1"; exit 1; }
    echo "$found"
}

# Installed straight into the prefix (CMake's package files are made for where they are installed); the
# prefix counts only once .complete is written, so a broken-off build is started over.
rm -rf "$prefix"
mkdir -p "$prefix"

build() {  # NAME SOURCE_DIR CMAKE_ARGS...
    local name=$1 source=$2
    shift 2
    log "building $name"
    rm -rf "$work/build-$name"
    emcmake cmake -S "$source" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        "$@" >"$work/build-$name.log" 2>&1 || { tail -n 40 "$work/build-$name.log" >&2; exit 1; }
    emmake make -C "$work/build-$name" -j"$jobs" install >>"$work/build-$name.log" 2>&1 ||
        { tail -n 40 "$work/build-$name.log" >&2; exit 1; }
}

build sdl2 "$(unpacked libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$(unpacked freetype)" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(unpacked libsdl2-ttf)" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
build box2d "$(unpacked box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBUILD_SHARED_LIBS=OFF \
    -DBOX2D_BUILD_DOCS=OFF

touch "$prefix/.complete"
log "built $prefix"
echo "$prefix"
