#!/bin/bash
# Checks that the README's two commands work on a bare Debian 12 system: makes a minimal Debian 12 root
# file system with debootstrap from this machine's configured apt source (unless one is given), copies a
# clean checkout of the repository into it, and runs, inside a chroot, as root:
#
#   ./build.sh run     with no display: everything is installed and built, and the game reports that it
#                      has no window to open (there is no display in the chroot)
#   ./build.sh test    every test
#   xvfb-run ./build.sh run   the game in a virtual display, stopped after 20 s
#
# Needs root and debootstrap (apt-get install debootstrap). Usage:
#   tools/fresh-debian-check.sh WORK_FOLDER [COMMIT]
# WORK_FOLDER/base is the pristine root (made once, kept); WORK_FOLDER/trial is a fresh copy for each run.
# The build uses at most 8 processor cores (make's job count follows the cores it may use).
set -euo pipefail

work=${1:?usage: $0 WORK_FOLDER [COMMIT]}
commit=${2:-HEAD}
repo=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot, mount)" >&2; exit 1; }

if [ ! -x "$work/base/bin/bash" ]; then
    source_url=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    if [ -z "$source_url" ] && [ -f /etc/apt/sources.list ]; then
        source_url=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list)
    fi
    [ -n "$source_url" ] || { echo "$0: no apt source configured on this machine" >&2; exit 1; }
    mkdir -p "$work"
    debootstrap --variant=minbase bookworm "$work/base" "$source_url"
fi

trial="$work/trial"
unmount_all() {
    for mount_point in dev/shm dev/pts dev sys proc; do
        if mountpoint -q "$trial/$mount_point"; then umount -l "$trial/$mount_point"; fi
    done
}
trap unmount_all EXIT
unmount_all
rm -rf "$trial"
cp -a "$work/base" "$trial"
cp /etc/resolv.conf "$trial/etc/resolv.conf"
mkdir -p "$trial/root/sidekick"
git -C "$repo" archive --format=tar "$commit" | tar -x -C "$trial/root/sidekick"
mount -t proc proc "$trial/proc"
mount -t sysfs sys "$trial/sys"
mount --bind /dev "$trial/dev"
mount -t devpts devpts "$trial/dev/pts"
mount -t tmpfs shm "$trial/dev/shm"

in_chroot() {
    echo "+ (chroot, as root) $*"
    taskset -c 0-7 chroot "$trial" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd /root/sidekick && $*"
}

echo "== bare system: make $(in_chroot 'command -v make' >/dev/null 2>&1 && echo found || echo missing)," \
     "g++ $(in_chroot 'command -v g++' >/dev/null 2>&1 && echo found || echo missing)," \
     "sudo $(in_chroot 'command -v sudo' >/dev/null 2>&1 && echo found || echo missing)"

set +e
in_chroot ./build.sh run
run_code=$?
in_chroot ./build.sh test
test_code=$?
in_chroot timeout 20 xvfb-run -a ./build.sh run
window_code=$?
set -e

echo "== ./build.sh run (no display): exit code $run_code (the game cannot open a window without a display)"
echo "== ./build.sh test: exit code $test_code"
echo "== xvfb-run ./build.sh run, stopped after 20 s: exit code $window_code (124: it was still running)"
[ "$test_code" -eq 0 ] && [ "$window_code" -eq 124 ]
