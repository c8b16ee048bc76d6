#!/usr/bin/env bash
# The program's folders are layers, and no include points up or sideways:
#   app/                  start-up, globals, page flow: the composition root
#   install/   ui/        the installation's steps | the skin and the window
#   win/                  thin owners and helpers over Windows, the log
#   text/                 byte texts
# Prints the includes between each pair of folders; fails on any that
# points up, or between install/ and ui/. Checks the tree at $1 (default:
# this checkout); with --self-test, checks that a planted upward include in a
# copy of the tree is caught.
set -euo pipefail
if [ "${1:-}" == --self-test ]; then
    copy=$(mktemp -d)
    trap 'rm -rf "$copy"' EXIT
    root=$(cd "$(dirname "$0")/.." && pwd)
    cp -r "$root"/{app,install,ui,win,text} "$copy/"
    "$0" "$copy" >/dev/null || { echo "FAIL: the tree itself does not pass" >&2; exit 1; }
    for plant in 'install/shortcut.cpp:ui/main_window.h' 'win/log.cpp:install/installation.h' \
                 'ui/painter.cpp:install/shortcut.h' 'text/text.cpp:win/handles.h'; do
        rm -rf "$copy" && mkdir -p "$copy" && cp -r "$root"/{app,install,ui,win,text} "$copy/"
        echo "#include \"${plant#*:}\"" >>"$copy/${plant%%:*}"
        if "$0" "$copy" >/dev/null 2>&1; then echo "FAIL: not caught: ${plant%%:*} -> ${plant#*:}" >&2; exit 1; fi
        echo "ok: caught ${plant%%:*} -> ${plant#*:}"
    done
    exit 0
fi
cd "${1:-$(dirname "$0")/..}"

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
