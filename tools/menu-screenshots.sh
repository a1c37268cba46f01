#!/bin/bash
# Writes a screenshot of every main-menu panel (and the advertisement card over it) at every window shape
# the game supports, from 4:3 to 21:9 and a portrait window:
#   tools/menu-screenshots.sh [BUILD_DIR] [OUT_DIR] [SIZES...]
set -euo pipefail
build="${1:-build}"
out="${2:-menu-screenshots}"
shift 2 2>/dev/null || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 1280x720 2340x1080 2560x1080 1080x1920)
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shot() {  # NAME SCRIPT-LINES
    local name="$1" lines="$2"
    printf '%b\n' "$lines" > "$work/$name.script"
    for size in "${sizes[@]}"; do
        rm -rf "$work/store"
        "$build/sidekick" --screenshot "$out/$name-$size.png" --at 0 --script "$work/$name.script" \
            --store "$work/store" --size "$size"
    done
}

shot main "set coins 37\nset highScore 128\nframes 1"
shot settings "set coins 37\nset highScore 128\nframes 1\npress OpenSettings\nframes 1"
shot fighters "set coins 70\nset highScore 128\nframes 1\npress StoryModeStart\nwait 0.9"
shot fighters-bought "set coins 340\nset kungfu 1\nframes 1\npress SurviveModeStart\nwait 0.9\npress ChooseKungfuPlayer\nwait 2"
shot challenges "set coins 70\nads fill 0\nframes 2\npress SurviveModeStart\nwait 0.9\nuntil active challengeMenu true 2\nwait 0.9"
shot level1 "set openLevels1 4\nframes 1\npress StoryModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9"
shot level2 "set openLevels1 10\nset openLevels2 7\nframes 1\npress StoryModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9"
shot level3 "set openLevels1 10\nset openLevels2 10\nset openLevels3 2\nframes 1\npress StoryModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9"
shot level3-locked "frames 1\npress StoryModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9\npress SwitchLevelsLeft\nwait 0.9"
shot tutorial "frames 1\npress SurviveModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9"
shot loading "frames 1\npress SurviveModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9\npress PlayGame\nframes 1"
shot ad-card "set coins 37\nads fill 0\nframes 2\npress ShowRewardedAd\nwait 1"
echo "screenshots in $out/"
