#!/bin/bash
# Runs the benchmarks of two builds in turn (A, B, A, B, ...) so that the machine's drift falls on both
# alike, and prints each benchmark's time per side as min / median / max over the rounds, with the ratio
# B/A of each round (min / median / max).
#
#   tools/bench-side-by-side.sh [--rounds N] BENCH_A BENCH_B [FILTER] [-- EXTRA BENCHMARK OPTIONS]
#
# BENCH_A and BENCH_B are sidekick_bench binaries (the older build first); FILTER a --benchmark_filter
# regular expression (default: everything). Benchmarks only one side has are shown for that side.
# Needs python3.
set -euo pipefail
rounds=5
if [ "${1:-}" = "--rounds" ]; then rounds="$2"; shift 2; fi
a="${1:?BENCH_A}"; b="${2:?BENCH_B}"; shift 2
filter="."
if [ $# -gt 0 ] && [ "$1" != "--" ]; then filter="$1"; shift; fi
[ "${1:-}" = "--" ] && shift
work="$(mktemp -d "${TMPDIR:-/tmp}/sidekick-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
for round in $(seq 1 "$rounds"); do
    for side in A B; do
        bin="$a"; [ "$side" = B ] && bin="$b"
        "$bin" --benchmark_filter="$filter" --benchmark_format=json "$@" >"$work/$side-$round.json" 2>/dev/null
    done
    echo "round $round of $rounds done" >&2
done
python3 - "$work" "$rounds" "$a" "$b" <<'PY'
import json, statistics, sys
work, rounds, a, b = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def load(side, r):
    data = json.load(open(f"{work}/{side}-{r}.json"))
    out = {}
    for bm in data["benchmarks"]:
        if bm.get("run_type") == "aggregate" and bm.get("aggregate_name") != "median": continue
        name = bm.get("run_name", bm["name"])
        out.setdefault(name, []).append((bm["real_time"], bm["time_unit"]))
    return {k: (statistics.median(t for t, _ in v), v[0][1]) for k, v in out.items()}
runs = {s: [load(s, r) for r in range(1, rounds + 1)] for s in "AB"}
names = list(dict.fromkeys([n for s in "AB" for r in runs[s] for n in r]))
fmt = lambda v: f"{min(v):.3g} / {statistics.median(v):.3g} / {max(v):.3g}"
print(f"{'benchmark':58} {'A: min / median / max':28} {'B: min / median / max':28} B/A per round")
for n in names:
    va = [r[n][0] for r in runs["A"] if n in r]; vb = [r[n][0] for r in runs["B"] if n in r]
    unit = next(r[n][1] for s in "AB" for r in runs[s] if n in r)
    ratio = [rb[n][0] / ra[n][0] for ra, rb in zip(runs["A"], runs["B"]) if n in ra and n in rb]
    print(f"{n[:58]:58} {(fmt(va) + ' ' + unit) if va else '-':28} {(fmt(vb) + ' ' + unit) if vb else '-':28} {fmt(ratio) if ratio else '-'}")
print(f"A: {a}\nB: {b}")
PY
