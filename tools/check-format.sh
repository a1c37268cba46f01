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
if [ "$fix" = 1 ]; then
    clang-format -i "${cpp[@]}" || exit 2
fi
if ! out="$(clang-format --dry-run --Werror "${cpp[@]}" 2>&1)"; then
    echo "$out" | grep -E '^[^ ].*: (error|warning):' | sed -E 's/^([^:]+):.*/\1: not as .clang-format lays it out/' | sort -u
    echo "check-format: run 'make format' to lay the sources out" >&2
    bad=1
fi

for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    grep -Iq . "$f" 2>/dev/null || continue  # binary or empty
    case "$f" in
        tests/game/scripts/*.expected | tests/game/scripts/*.trace) continue ;;
    esac
    if grep -q $'\r' "$f"; then echo "$f: CR line ends"; bad=1; fi
    if [ "$(tail -c1 "$f" | od -An -c | tr -d ' ')" != '\n' ]; then echo "$f: no newline at the end"; bad=1; fi
    case "$f" in
        *.md) ;;
        *) if grep -nq '[[:space:]]$' "$f"; then echo "$f:$(grep -n '[[:space:]]$' "$f" | head -1 | cut -d: -f1): trailing spaces"; bad=1; fi ;;
    esac
    case "$f" in
        Makefile) ;;
        *) if grep -q $'\t' "$f"; then echo "$f:$(grep -n $'\t' "$f" | head -1 | cut -d: -f1): a tab"; bad=1; fi ;;
    esac
done
exit "$bad"
