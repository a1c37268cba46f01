#!/bin/bash
# Times the windowed game from outside, in a virtual display without a graphics card, and compares builds
# side by side: runs alternate between the builds so the machine's drift falls on both alike.
#
#   tools/measure-window.sh [--runs N] WHAT BINARY [BINARY ...]
#
# WHAT:
#   start  time from the process start to the first presented frame (N runs of each, in turn)
#   fight  a 30 s fight at 1280x720 with the auto-player, from 5 s on: frames per second; the time between
#          presented frames (p50/p99/max, and the share over 17 ms); each frame's own cost without the
#          sleeps that pace it (p50/p99; see tools/frame_log.cpp); CPU share from 5 s to 30 s; peak RSS
#   idle   a lost fight's level-end menu left alone for 20 s (from 22 s after the start; without its
#          advertisement where the build knows --ads-fill), and a paused fight (Escape) for 20 s: CPU
#          share and frames presented while nothing (or little) moves
#   ad     the same lost fight's menu with the advertisement the window shows over it (its fighter moves)
#   victory  a story zone won by the auto-player, its victory menu left alone for 20 s (from 32 s after
#          the start; without its advertisement where the build knows --ads-fill)
#   still  a lost story fight on level 1 (a street where nothing moves), its defeat menu left alone for 20 s
#          (from 22 s after the start; without its advertisement where the build knows --ads-fill)
#   menu   the main menu as it opens (its rewarded advertisement loaded), left alone for 20 s from 10 s on
# Prints one line per run and then min/median/max per build. A build whose --help knows --scene is opened
# on the fight with --scene Level100 (an older one opens on it). The display is :97 unless DISPLAY_NUMBER
# says otherwise; it is started here when no server answers there. Needs Xvfb, xdotool, python3 and a C++
# compiler (the frame log is a small preloaded library, built here into $TMPDIR).
set -euo pipefail

runs=3
if [ "${1:-}" = "--runs" ]; then runs="$2"; shift 2; fi
what="${1:?start, fight, idle, ad, victory, still or menu}"; shift
[ $# -ge 1 ] || { echo "give at least one binary" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/sidekick-measure.XXXXXX")"
trap 'rm -rf "$work"' EXIT
g++ -O2 -shared -fPIC -o "$work/frame_log.so" "$here/frame_log.cpp" -ldl

display=":${DISPLAY_NUMBER:-97}"
if ! xdpyinfo -display "$display" >/dev/null 2>&1 && ! xdotool getdisplaygeometry --display "$display" >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    sleep 1
fi
export DISPLAY="$display"

fightArgs() {  # BINARY: the arguments that open it on a story fight
    if "$1" --help 2>&1 | grep -q -- '--scene'; then echo "--scene Level100"; fi
}
noAds() {  # BINARY: the arguments that keep advertisements away, where it knows them
    if "$1" --help 2>&1 | grep -q -- '--ads-fill'; then echo "--ads-fill never"; fi
}

cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peakKb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

# launch INDEX RUN BINARY ARGS...: starts the game with the frame log; sets $pid and $log.
launch() {
    local index="$1" run="$2" bin="$3"; shift 3
    log="$work/frames-$index-$run.log"
    local store="$work/store-$index-$run"
    FRAME_LOG="$log" FRAME_LOG_T0_NS="$(date +%s%N)" LD_PRELOAD="$work/frame_log.so" \
        "$bin" --store "$store" "$@" >"$work/out-$index-$run.txt" 2>&1 &
    pid=$!
}

stopGame() { kill -TERM "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

tick=$(getconf CLK_TCK)
results="$work/results.txt"
: >"$results"

for run in $(seq 1 "$runs"); do
    index=0
    for bin in "$@"; do
        index=$((index + 1))
        before=$(wc -l <"$results")
        case "$what" in
        start)
            log="$work/first-$index-$run.log"
            FRAME_LOG="$log" FRAME_LOG_T0_NS="$(date +%s%N)" FRAME_LOG_EXIT_AFTER_FIRST=1 \
                LD_PRELOAD="$work/frame_log.so" "$bin" --store "$work/store-$index-$run" >/dev/null 2>&1 || true
            echo "$index start_ms $(awk '{printf "%.1f", $1 / 1e6; exit}' "$log")" >>"$results"
            ;;
        fight)
            launch "$index" "$run" "$bin" $(fightArgs "$bin") --set mode=Story --bot --size 1280x720
            sleep 5
            c0=$(cpuTicks "$pid"); t0=$(date +%s%N)
            sleep 25
            c1=$(cpuTicks "$pid"); t1=$(date +%s%N); peak=$(peakKb "$pid")
            stopGame "$pid"
            python3 - "$log" "$index" "$c0" "$c1" "$t0" "$t1" "$tick" "$peak" >>"$results" <<'PY'
import sys
log, index, c0, c1, t0, t1, tick, peak = sys.argv[1:]
rows = [l.split() for l in open(log) if l.strip()]
# Frames presented from 5 s after the start on (the log's times count from the process start).
window = [(int(r[0]), float(r[1])) for r in rows if int(r[0]) >= 5e9]
gaps = sorted((b[0] - a[0]) / 1e6 for a, b in zip(window, window[1:]))
costs = sorted(c for _, c in window)
seconds = (window[-1][0] - window[0][0]) / 1e9 if len(window) > 1 else 0
pick = lambda v, q: v[min(len(v) - 1, int(q * len(v)))] if v else float('nan')
cpu = (int(c1) - int(c0)) / int(tick) / ((int(t1) - int(t0)) / 1e9)
print(f"{index} fps {len(gaps) / seconds if seconds else 0:.1f}")
print(f"{index} interval_p50_ms {pick(gaps, 0.5):.2f}")
print(f"{index} interval_p99_ms {pick(gaps, 0.99):.2f}")
print(f"{index} interval_max_ms {gaps[-1] if gaps else float('nan'):.2f}")
print(f"{index} cost_p50_ms {pick(costs, 0.5):.2f}")
print(f"{index} cost_p99_ms {pick(costs, 0.99):.2f}")
print(f"{index} over_17ms_percent {100 * sum(g > 17 for g in gaps) / max(1, len(gaps)):.1f}")
print(f"{index} cpu_cores {cpu:.3f}")
print(f"{index} peak_rss_mb {int(peak) / 1024:.1f}")
PY
            ;;
        idle|ad|victory|still|menu)
            # A survive fight nobody plays is lost in about 15 s; its defeat menu then stands nearly still
            # (its street may be one where snow falls). A story fight on level 1 likewise, on a street where
            # nothing moves once the menu's buttons have breathed. The auto-player wins story zone 1 in
            # about 20 s.
            case "$what" in
            idle) launch "$index" "$run" "$bin" $(fightArgs "$bin") $(noAds "$bin") --set mode=Survive --size 1280x720; sleep 22 ;;
            ad) launch "$index" "$run" "$bin" $(fightArgs "$bin") --set mode=Survive --size 1280x720; sleep 22 ;;
            still)
                launch "$index" "$run" "$bin" $(fightArgs "$bin") $(noAds "$bin") --set mode=Story --set level=1 --set zone=1 \
                    --size 1280x720
                sleep 22 ;;
            menu) launch "$index" "$run" "$bin" --size 1280x720; sleep 10 ;;
            victory)
                launch "$index" "$run" "$bin" $(fightArgs "$bin") $(noAds "$bin") --set mode=Story --set level=1 --set zone=1 \
                    --bot --size 1280x720
                sleep 32 ;;
            esac
            c0=$(cpuTicks "$pid"); t0=$(date +%s%N); f0=$(wc -l <"$log")
            sleep 20
            c1=$(cpuTicks "$pid"); t1=$(date +%s%N); f1=$(wc -l <"$log")
            stopGame "$pid"
            echo "$index menu_cpu_percent $(python3 -c "print(f'{100 * ($c1 - $c0) / $tick / (($t1 - $t0) / 1e9):.2f}')")" >>"$results"
            echo "$index menu_frames_per_s $(python3 -c "print(f'{($f1 - $f0) / (($t1 - $t0) / 1e9):.2f}')")" >>"$results"
            if [ "$what" != idle ]; then
                tail -n "+$((before + 1))" "$results" | sed "s|^$index |run $run $bin: |" >&2
                continue
            fi
            if "$bin" --help 2>&1 | grep -q -- '--scene'; then
                launch "$index" "p$run" "$bin" --scene Level100 --set mode=Story --bot --size 1280x720
                sleep 4
                window=$(xdotool search --sync --pid "$pid" | head -1)
                xdotool windowfocus --sync "$window" key Escape 2>/dev/null || xdotool key --window "$window" Escape
                sleep 3
                c0=$(cpuTicks "$pid"); t0=$(date +%s%N); f0=$(wc -l <"$log")
                sleep 20
                c1=$(cpuTicks "$pid"); t1=$(date +%s%N); f1=$(wc -l <"$log")
                stopGame "$pid"
                echo "$index paused_cpu_percent $(python3 -c "print(f'{100 * ($c1 - $c0) / $tick / (($t1 - $t0) / 1e9):.2f}')")" >>"$results"
                echo "$index paused_frames_per_s $(python3 -c "print(f'{($f1 - $f0) / (($t1 - $t0) / 1e9):.2f}')")" >>"$results"
            fi
            ;;
        *) echo "unknown WHAT: $what" >&2; exit 2 ;;
        esac
        tail -n "+$((before + 1))" "$results" | sed "s|^$index |run $run $bin: |" >&2
    done
done

python3 - "$results" "$@" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
bins = sys.argv[2:]
names = sorted({r[1] for r in rows}, key=[r[1] for r in rows].index)
print("figure".ljust(20) + "".join(f"build {i + 1}: min / median / max".ljust(34) for i in range(len(bins))))
for name in names:
    line = name.ljust(20)
    for i in range(len(bins)):
        v = [float(r[2]) for r in rows if r[0] == str(i + 1) and r[1] == name]
        line += (f"{min(v):.2f} / {statistics.median(v):.2f} / {max(v):.2f}" if v else "-").ljust(34)
    print(line)
for i, b in enumerate(bins):
    print(f"build {i + 1}: {b}")
PY
