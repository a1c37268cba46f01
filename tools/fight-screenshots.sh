#!/bin/bash
# Writes a screenshot of the fight's HUD, the pause panel, the settings panel, both level-end menus, the
# gift and the advertisement card over a defeat,
# and of the main menu, at every window shape the game supports, from 4:3 to a tall window:
#   tools/fight-screenshots.sh [BUILD_DIR] [OUT_DIR] [SIZES...]
set -euo pipefail
build="${1:-build}"
out="${2:-fight-screenshots}"
shift 2 2>/dev/null || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 1280x720 2340x1080 2560x1080 3840x1080 1080x1920)
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shot() {  # NAME SCRIPT-LINES
    local name="$1" lines="$2"
    printf '%b\n' "$lines" > "$work/$name.script"
    for size in "${sizes[@]}"; do
        rm -rf "$work/store"
        "$build/sidekick" --screenshot "$out/$name-$size.png" --at 0 --script "$work/$name.script" \
            --store "$work/store" --size "$size" --seed 3
    done
}

story="set coins 12\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100"
survive="set coins 12\nset highScore 1250\nset mode \"Survive\"\nscene Level100"
shot main "set coins 37\nset highScore 128\nframes 1"
shot hud "$story\nbot on\nuntil text enemiesCounter 4/10 60\nbot off\nframes 10"
shot hud-survive "$survive\nbot on\nwait 12\nbot off\nframes 10"
shot slowmotion "$survive\nbot on\nuntil active SlowMoKick true 120\nbot off\npress SlowMoKick\nwait 1"
shot pause "$story\nwait 3\npress PauseGame\nframes 1"
shot settings "$story\nwait 3\npress PauseGame\npress OpenSettings\nframes 1"
shot defeat "$story\nuntil active defeatPanel true 120\nwait 2.5"
shot defeat-poor "set coins 4\nset mode \"Story\"\nset level 1\nset zone 1\nscene Level100\nuntil active defeatPanel true 120\nwait 2.5"
shot defeat-survive "$survive\nuntil active defeatPanel true 120\nwait 2.5"
adstory="set coins 12\nset mode \"Story\"\nset level 1\nset zone 1\nads fill 0\nscene Level100"
shot gift "set coins 12\nset defeats 4\nset defeatsToGift 2\nset mode \"Story\"\nset level 1\nset zone 1\nads fill 0\nscene Level100\nuntil active giftPanel true 120\nwait 1.5"
shot fight-ad "$adstory\nuntil active adOverlay true 120\nwait 1"
shot victory "$story\nbot on\nuntil active victoryPanel true 100\nbot off\nwait 2.5"
echo "screenshots in $out/"
