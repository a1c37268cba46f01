#!/bin/bash
# Checks that the README's two commands work on a bare Debian 12 system: makes a minimal Debian 12 root
# file system with debootstrap from this machine's configured apt source (unless one is made already),
# copies a clean checkout of the repository into it, and runs inside a chroot, as root (or, with --user, as
# a user with sudo, which is then the only package added to the bare system):
#
#   ./build.sh run     first, on the bare system: everything is installed and built and the game starts
#                      (with no display SDL falls back to an invisible window); stopped after 15 s of play
#   ./build.sh test    every test
#   xvfb-run ./build.sh run   the game in a virtual display, stopped after 20 s; the display's last picture
#                      is kept as WORK_FOLDER/window.xwd
#
# Needs root and debootstrap (apt-get install debootstrap). Usage:
#   tools/fresh-debian-check.sh [--user] WORK_FOLDER [COMMIT]
# WORK_FOLDER/base is the pristine root (made once, kept); WORK_FOLDER/trial is a fresh copy for each run.
# The build uses at most 8 processor cores (make's job count follows the cores it may use).
set -euo pipefail

as_user=false
if [ "${1:-}" = "--user" ]; then as_user=true; shift; fi
work=${1:?usage: $0 [--user] WORK_FOLDER [COMMIT]}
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

run_as=root
if $as_user; then run_as=player; fi
in_chroot() {
    echo "+ (chroot, as $run_as) $*"
    taskset -c 0-7 chroot "$trial" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "$*"
}
in_repo() {
    if $as_user; then
        in_chroot "cd /home/player/sidekick && runuser -u player -- env HOME=/home/player $*"
    else
        in_chroot "cd /root/sidekick && $*"
    fi
}

echo "== bare system: make $(in_chroot 'command -v make' >/dev/null 2>&1 && echo found || echo missing)," \
     "g++ $(in_chroot 'command -v g++' >/dev/null 2>&1 && echo found || echo missing)," \
     "sudo $(in_chroot 'command -v sudo' >/dev/null 2>&1 && echo found || echo missing)"
if $as_user; then
    in_chroot "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends sudo"
    in_chroot "useradd -m player && echo 'player ALL=(ALL) NOPASSWD: ALL' > /etc/sudoers.d/player &&
               mv /root/sidekick /home/player/sidekick && chown -R player: /home/player/sidekick"
fi
game="$trial$( $as_user && echo /home/player || echo /root )/sidekick/build-run/sidekick"

# The game started by `./build.sh run` in the chroot, once it runs (its binary is the chroot's).
game_pid() {
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/exe" 2>/dev/null)" = "$game" ] && { echo "${proc#/proc/}"; return 0; }
    done
    return 1
}

set +e
in_repo ./build.sh run &
runner=$!
pid=""
while kill -0 "$runner" 2>/dev/null; do
    pid=$(game_pid) && break
    sleep 2
done
if [ -n "$pid" ]; then
    sleep 15
    if kill -0 "$pid" 2>/dev/null; then run_result="the game was running after 15 s"; else run_result="the game ended early"; fi
    kill "$pid"
fi
wait "$runner"
run_code=$?
[ -n "$pid" ] || run_result="the game never started"

in_repo ./build.sh test
test_code=$?

rm -f "$work/window.xwd"
in_repo timeout 20 xvfb-run -a -s \"-screen 0 1280x720x24 -fbdir /tmp\" ./build.sh run &
runner=$!
sleep 17
cp "$trial/tmp/Xvfb_screen0" "$work/window.xwd" 2>/dev/null
wait "$runner"
window_code=$?
set -e

echo "== ./build.sh run (as $run_as, first command on the bare system): $run_result; exit code $run_code once stopped"
echo "== ./build.sh test (as $run_as): exit code $test_code"
echo "== xvfb-run ./build.sh run (as $run_as), stopped after 20 s: exit code $window_code (124: it was still running)"
[ -n "$pid" ] && [ "$test_code" -eq 0 ] && [ "$window_code" -eq 124 ]
