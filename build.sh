#!/bin/bash
# Builds and runs Sidekick on a machine that may have nothing but bash and apt (a bare Debian 12 image has
# no make, no compiler and no sudo): installs make when it is missing, then hands over to the Makefile,
# which installs the rest.
#
#   ./build.sh run [ARGS="--bot"]    build the game and start it
#   ./build.sh test                  build everything and run every test
#   ./build.sh TARGET [VAR=VALUE]    any other Makefile target (deps, build, bench, clean)
#
# Packages are installed with apt-get, as root or through sudo.
set -euo pipefail
cd "$(dirname "$0")"

if [ $# -eq 0 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
    sed -n '2,10s/^# \{0,1\}//p' "$0"
    exit 0
fi

if ! command -v make >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "build.sh: make is missing, and installing it needs root: run as root or install sudo" >&2
        exit 1
    fi
    echo "build.sh: installing make"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends make
fi

exec make "$@"
