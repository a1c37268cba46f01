#!/bin/bash
# Checks the repository's text layout: the C++ sources as .clang-format lays them out, and every text file as
# .editorconfig asks (LF line ends, a final newline, no trailing spaces, no tabs but in the Makefile). What the
# harness scripts must print and trace is left as it is, byte for byte, and Markdown may end lines in spaces.
#   tools/check-format.sh          report what is out of layout; exit 1 when something is
#   tools/check-format.sh --fix    lay the C++ sources out with clang-format first, then check
# `make format` runs the second form.
set -uo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo" || exit 2
fix=0
case "${1:-}" in
    "") ;;
    --fix) fix=1 ;;
    *) echo "usage: tools/check-format.sh [--fix]" >&2; exit 2 ;;
esac
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (make deps installs it)" >&2; exit 2; }

# The files: what git tracks, or every file below the folders of sources where this is no git checkout.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files)
else
    mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||' | sort)
fi

cpp=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    case "$f" in
        *.cpp | *.h | src/platform/web/compat/*) cpp+=("$f") ;;
    esac
done

bad=0
# The files go to as many clang-formats side by side as there are processors.
jobs="$(nproc 2>/dev/null || echo 2)"
if [ "$fix" = 1 ]; then
    printf '%s\0' "${cpp[@]}" | xargs -0 -n 16 -P "$jobs" clang-format -i || exit 2
fi
if ! out="$(printf '%s\0' "${cpp[@]}" | xargs -0 -n 16 -P "$jobs" clang-format --dry-run --Werror 2>&1)"; then
    echo "$out" | grep -E '^[^ ].*: (error|warning):' | sed -E 's/^([^:]+):.*/\1: not as .clang-format lays it out/' | sort -u
    echo "check-format: run 'make format' to lay the sources out" >&2
    bad=1
fi

# The text files .editorconfig speaks for: every text file but the harness scripts' expected outputs and traces.
text=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    case "$f" in
        tests/game/scripts/*.expected | tests/game/scripts/*.trace) ;;
        *) text+=("$f") ;;
    esac
done
report() {  # MESSAGE, then grep's FILE:LINE lines on standard input
    local found
    found="$(sed -E 's/^([^:]+):([0-9]+):.*/\1:\2/' | sort -t: -k1,1 -u)"
    [ -n "$found" ] || return 0
    sed "s/\$/: $1/" <<<"$found"
    bad=1
}
grepText() { printf '%s\0' "${text[@]}" | xargs -0 grep -InH "$@" 2>/dev/null; }
report "CR line ends" < <(grepText $'\r')
report "trailing spaces" < <(grepText '[[:space:]]$' | grep -v '^[^:]*\.md:')
report "a tab" < <(grepText $'\t' | grep -v '^Makefile:')
for f in "${text[@]}"; do
    [ -s "$f" ] || continue
    if [ -n "$(tail -c1 "$f")" ]; then
        grep -Iq . "$f" && { echo "$f: no newline at the end"; bad=1; }
    fi
done
exit "$bad"
