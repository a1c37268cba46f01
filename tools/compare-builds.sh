#!/bin/bash
# Builds two versions of the game side by side and checks that nothing a player sees has changed: every
# harness script of tests/game/scripts (its printed output, its trace, its error output and its exit code) and
# every picture of tools/menu-screenshots.sh and tools/fight-screenshots.sh must be byte-identical.
#   tools/compare-builds.sh [OLD [NEW]]
# OLD and NEW are commits (main, HEAD~1, a hash...). OLD defaults to main; NEW defaults to the working tree as
# it stands, uncommitted and new files included (files git ignores left out). Each side is checked out into a
# folder of its own under COMPARE_DIR (default: build-compare/ in the working tree) and built there, only the
# game, warnings allowed; the folders stay between runs, so a second run rebuilds only what changed. What each
# side printed and drew stays in COMPARE_DIR/out/ for a look.
# JOBS (default: the number of processors) sets the build's and the runs' parallelism.
# Exit code: 0 all identical, 1 something differs (each difference is listed), 2 a build or the set-up failed.
set -uo pipefail

die() { echo "compare-builds: $*" >&2; exit 2; }

repo="$(git rev-parse --show-toplevel 2>/dev/null)" || die "not inside a git working tree"
cd "$repo" || die "cannot enter $repo"
old_rev="${1:-main}"
new_rev="${2:-}"
[ $# -le 2 ] || die "usage: tools/compare-builds.sh [OLD [NEW]]"
compare_dir="${COMPARE_DIR:-$repo/build-compare}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
mkdir -p "$compare_dir" || die "cannot create $compare_dir"
compare_dir="$(cd "$compare_dir" && pwd)"
exec 9>"$compare_dir/.lock"
flock -n 9 || die "another comparison is running in $compare_dir"

# The commit a side builds. The working tree becomes a commit object of its own (written to the object store
# and referenced by no branch), so both sides are checked out the same way.
resolve() {  # REV-or-empty
    if [ -n "$1" ]; then
        git rev-parse --verify --quiet "$1^{commit}" || die "no such commit: $1"
        return
    fi
    local index tree
    index="$(mktemp)"
    cp "$(git rev-parse --git-path index)" "$index" 2>/dev/null || rm -f "$index"
    GIT_INDEX_FILE="$index" git add -A . || die "cannot read the working tree"
    tree="$(GIT_INDEX_FILE="$index" git write-tree)" || die "cannot write the working tree's tree"
    rm -f "$index"
    git commit-tree "$tree" -p HEAD -m "working tree" || die "cannot record the working tree"
}

old_commit="$(resolve "$old_rev")" || exit 2
new_commit="$(resolve "$new_rev")" || exit 2
old_name="$old_rev ($(git rev-parse --short "$old_commit"))"
new_name="${new_rev:-the working tree} ($(git rev-parse --short "$new_commit"))"
echo "compare-builds: $old_name against $new_name"

# Checks COMMIT out into SIDE's folder (a clone that borrows this repository's objects) and builds the game.
# git rewrites only the files that differ from the last checkout, so make rebuilds only what they touch.
build_side() {  # SIDE COMMIT
    local side="$1" commit="$2" folder="$compare_dir/$1"
    local common
    common="$(git rev-parse --path-format=absolute --git-common-dir)"
    if ! git -C "$folder" rev-parse --git-dir >/dev/null 2>&1; then
        rm -rf "$folder"
        git clone --quiet --shared --no-checkout "$common" "$folder" || return 1
    fi
    if ! git -C "$folder" -c advice.detachedHead=false checkout --quiet --force --detach "$commit"; then
        # A clone that lost its way (objects pruned, a broken checkout): start it again.
        rm -rf "$folder"
        git clone --quiet --shared --no-checkout "$common" "$folder" || return 1
        git -C "$folder" -c advice.detachedHead=false checkout --quiet --force --detach "$commit" || return 1
    fi
    git -C "$folder" clean --quiet -fdx -e /build/ || return 1
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$folder" -B "$folder/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIDEKICK_WARNINGS_AS_ERRORS=OFF \
        "${launcher[@]}" >"$compare_dir/$side-configure.log" 2>&1 || { cat "$compare_dir/$side-configure.log"; return 1; }
    cmake --build "$folder/build" -j"$jobs" --target sidekick >"$compare_dir/$side-build.log" 2>&1 ||
        { tail -40 "$compare_dir/$side-build.log"; return 1; }
}

start=$SECONDS
for side in old new; do
    commit="$old_commit"; [ "$side" = new ] && commit="$new_commit"
    build_side "$side" "$commit" || die "building the $side side failed (logs in $compare_dir/$side-*.log)"
done
echo "compare-builds: both built in $((SECONDS - start)) s"

out="$compare_dir/out"
rm -rf "$out"
mkdir -p "$out/old" "$out/new" "$out/scripts" "$out/logs"

# The scripts: the new side's, and any that only the old side still has; each side runs the same file,
# as the test run_script.cmake runs them (a fresh store, seed 7).
for side in new old; do
    for script in "$compare_dir/$side/tests/game/scripts/"*.script; do
        [ -e "$script" ] || continue
        name="$(basename "$script" .script)"
        [ -e "$out/scripts/$name.script" ] || cp "$script" "$out/scripts/$name.script"
    done
done
run_script() {  # SIDE NAME
    local work="$out/$1/scripts/$2"
    mkdir -p "$work" && cd "$work" || return 1
    timeout 600 "$compare_dir/$1/build/sidekick" --headless --script "$out/scripts/$2.script" --store store --seed 7 \
        --trace trace.txt >stdout.txt 2>stderr.txt
    echo "$?" >exit-code.txt
    rm -rf store
}
export -f run_script
export out compare_dir
scripts=()
for script in "$out/scripts/"*.script; do scripts+=("$(basename "$script" .script)"); done
for name in "${scripts[@]}"; do printf 'old %s\0new %s\0' "$name" "$name"; done |
    xargs -0 -P "$jobs" -I{} bash -c 'run_script {}'

# The pictures, both sides drawn by the new side's screenshot tools.
pids=()
for side in old new; do
    for tool in menu-screenshots fight-screenshots; do
        script="$compare_dir/new/tools/$tool.sh"
        [ -x "$script" ] || continue
        "$script" "$compare_dir/$side/build" "$out/$side/$tool" >"$out/logs/$side-$tool.log" 2>&1 &
        pids+=("$!:$side-$tool")
    done
done
tools_failed=0
for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
        tools_failed=1
        echo "compare-builds: ${entry#*:} failed: $(tail -3 "$out/logs/${entry#*:}.log")"
    fi
done

# Everything both sides wrote, file by file.
differences=0
compared=0
(cd "$out/old" && find . -type f; cd "$out/new" && find . -type f) | sed 's|^\./||' | sort -u >"$out/files.txt"
while read -r file; do
    compared=$((compared + 1))
    if [ ! -e "$out/old/$file" ] || [ ! -e "$out/new/$file" ]; then
        differences=$((differences + 1))
        [ -e "$out/old/$file" ] && echo "DIFFERS $file: only the old side wrote it" ||
            echo "DIFFERS $file: only the new side wrote it"
        continue
    fi
    cmp -s "$out/old/$file" "$out/new/$file" && continue
    differences=$((differences + 1))
    case "$file" in
        *.png)
            echo "DIFFERS $file: $(cmp -l "$out/old/$file" "$out/new/$file" 2>/dev/null | wc -l) bytes differ" \
                "(sizes $(stat -c %s "$out/old/$file") and $(stat -c %s "$out/new/$file"))"
            ;;
        *)
            echo "DIFFERS $file:"
            diff -u --label "old/$file" --label "new/$file" "$out/old/$file" "$out/new/$file" | head -20 | sed 's/^/    /'
            ;;
    esac
done <"$out/files.txt"

failed_runs=$(grep -L '^0$' "$out"/new/scripts/*/exit-code.txt 2>/dev/null | wc -l)
pictures=$(grep -c '\.png$' "$out/files.txt")
echo "compare-builds: ${#scripts[@]} scripts and $pictures pictures, $compared files compared in $((SECONDS - start)) s"
[ "$failed_runs" -eq 0 ] || echo "compare-builds: note: $failed_runs scripts end with a non-zero exit code on the new side"
if [ "$differences" -gt 0 ]; then
    echo "compare-builds: $differences files differ (both sides' files are in $out/old and $out/new)"
    exit 1
fi
[ "$tools_failed" -eq 0 ] || die "a screenshot tool failed (logs in $out/logs)"
echo "compare-builds: identical"
