#!/usr/bin/env bash
# The program's folders are layers, and no include points up or sideways:
#   app/                  start-up, globals, page flow: the composition root
#   install/   ui/        the installation's steps | the skin and the window
#   win/                  thin owners and helpers over Windows, the log
#   text/                 byte texts
# Prints the includes between each pair of folders; fails on any that
# points up, or between install/ and ui/.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
    case $1 in
        text) echo 1 ;; win) echo 2 ;; install | ui) echo 3 ;; app) echo 4 ;; *) echo 0 ;;
    esac
}

declare -A counts=()
bad=0
for from in app install ui win text; do
    [ -d "$from" ] || continue
    while IFS=: read -r file _ line; do
        to=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' <<<"$line")
        [ -n "$to" ] || continue
        [ "$to" == "$from" ] && continue
        counts["$from -> $to"]=$((${counts["$from -> $to"]:-0} + 1))
        if [ "$(rank "$to")" -eq 0 ] || [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
            echo "FAIL: $file includes $to/: $line" >&2
            bad=1
        fi
    done < <(grep -rn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$from" --include='*.h' --include='*.cpp' --include='*.def' || true)
done
for pair in "${!counts[@]}"; do echo "$pair: ${counts[$pair]}"; done | sort
exit $bad
