#!/bin/bash
# Records what the windowed game plays, through OpenAL Soft's wave-file driver, and measures it with
# tools/sound_meter.cpp (peak, samples at full scale, RMS, gated loudness, DC, largest step, gaps).
#
#   tools/record-sound.sh [--seconds N] [--format float32|int16] [--keep DIR] WHAT VOLUMES BINARY [BINARY ...]
#
# WHAT:     menu   the main menu, left alone
#           fight  a story fight played by the auto-player (--scene Level100 --bot --seed 7)
# VOLUMES:  MUSIC:EFFECTS in percent, as the settings panel sets them (100:100 full, 50:50 half, 50:0 the
#           music alone at half volume)
# Each binary plays N seconds (default 60) after a 3-second start, in a virtual display of its own, with a
# fresh store; prints one line per binary. float32 (the default) is what OpenAL Soft hands most sound servers
# and shows by how much a mix goes over full scale; int16 is what a 16-bit device takes. --keep DIR keeps the
# recordings there. Needs xvfb-run, python3 and a C++ compiler.
set -euo pipefail

seconds=60
format=float32
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --format) format="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    *) break ;;
    esac
done
what="${1:?menu or fight}"
volumes="${2:?MUSIC:EFFECTS, e.g. 100:100}"
shift 2
[ $# -ge 1 ] || { echo "give at least one binary" >&2; exit 2; }
music="${volumes%%:*}"
effects="${volumes##*:}"
case "$what" in
menu) args=() ;;
fight) args=(--scene Level100 --bot --seed 7) ;;
*) echo "WHAT is menu or fight" >&2; exit 2 ;;
esac

here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/sidekick-sound.XXXXXX")"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 "$here/sound_meter.cpp" -o "$work/sound_meter"

# The player's options file, with its checksum (FNV-1a 64 over the compact, key-sorted values).
writeOptions() {
    python3 - "$1" "$music" "$effects" <<'EOF'
import json, sys
values = {"musicVolume": int(sys.argv[2]), "effectsVolume": int(sys.argv[3]), "musicMuted": 0, "effectsMuted": 0}
text = json.dumps(values, separators=(",", ":"), sort_keys=True)
h = 0xcbf29ce484222325
for b in text.encode():
    h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
with open(sys.argv[1] + "/options.json", "w") as f:
    f.write(json.dumps({"checksum": "%016x" % h, "values": values}, separators=(",", ":"), sort_keys=True) + "\n")
EOF
}

index=0
for bin in "$@"; do
    index=$((index + 1))
    store="$work/store-$index"
    mkdir -p "$store"
    writeOptions "$store"
    wav="$work/$index-$what.wav"
    printf '[general]\ndrivers = wave\nchannels = stereo\nsample-type = %s\nfrequency = 44100\n[wave]\nfile = %s\n' \
        "$format" "$wav" >"$work/alsoft-$index.conf"
    ALSOFT_CONF="$work/alsoft-$index.conf" ALSOFT_DRIVERS=wave \
        xvfb-run -a -s "-screen 0 1920x1080x24" "$bin" --store "$store" --size 1280x720 --ads-fill never "${args[@]}" \
        >"$work/out-$index.txt" 2>&1 &
    runner=$!
    sleep $((seconds + 4))
    # xvfb-run's child is the game: end it politely, so the wave file is closed.
    game=$(pgrep -P "$runner" -x "$(basename "$bin")" || pgrep -P "$(pgrep -P "$runner" | head -1)" -x "$(basename "$bin")" || true)
    [ -n "$game" ] && kill -TERM "$game" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    echo "$bin $what $volumes $format $("$work/sound_meter" "$wav" 3 $((seconds + 3)))"
    if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$wav" "$keep/$index-$what-${music}-${effects}-$format.wav"; fi
done
