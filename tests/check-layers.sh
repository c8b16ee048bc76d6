#!/usr/bin/env bash
# The program's folders are layers, and no include points up or sideways:
#   app/                          start-up, the session, the wizard, the unattended runs: the composition root
#   setup/   removal/   ui/       installing | removing | the skin and the window: kept apart
#   listing/                      what an installation leaves listed as ours: the record, the copy, the entry
#   win/                          thin owners and helpers over Windows, the log
#   product/                      the product's facts and the one path unit (portable)
#   text/                         UTF-16 text operations
# Inside a folder, the units (x.h with x.cpp) include each other without a
# circle. Prints the includes between each pair of folders; fails on any that
# points up, between setup/, removal/ and ui/, or on a circle of units, which it
# names. Checks the tree at $1 (default: this checkout); with --self-test,
# checks that a small tree passes and that each fault planted in a copy of it
# is caught.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# A tiny tree with one unit per folder, each including the one below.
small_tree() {
    mkdir -p "$1"/{text,product,win,listing,setup,removal,ui,app}
    printf '#pragma once\n' >"$1/text/t.h"
    printf '#include "text/t.h"\n' >"$1/text/t.cpp"
    printf '#pragma once\n#include "text/t.h"\n' >"$1/win/w.h"
    printf '#pragma once\n' >"$1/win/v.h"
    printf '#include "win/v.h"\n#include "win/w.h"\n' >"$1/win/v.cpp"
    printf '#pragma once\n#include "win/w.h"\n' >"$1/ui/u.h"
    printf '#pragma once\n#include "text/t.h"\n' >"$1/product/p.h"
    printf '#pragma once\n#include "win/w.h"\n#include "product/p.h"\n' >"$1/listing/l.h"
    printf '#pragma once\n#include "listing/l.h"\n' >"$1/setup/s.h"
    printf '#pragma once\n#include "listing/l.h"\n' >"$1/removal/r.h"
    printf '#include "setup/s.h"\n#include "removal/r.h"\n#include "ui/u.h"\n' >"$1/app/a.cpp"
}

if [ "${1:-}" == --self-test ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    small_tree "$work/clean"
    "$0" "$work/clean" >/dev/null || { echo "FAIL: the small tree itself does not pass" >&2; exit 1; }
    # file:include — upward includes, both sideways ones, and circles of
    # units: v.cpp -> w -> v, three units, and two headers alone. Each must
    # fail for its own reason.
    for plant in 'setup/s.h:ui/u.h' 'ui/u.h:setup/s.h' 'setup/s.h:removal/r.h' 'removal/r.h:setup/s.h' \
                 'listing/l.h:setup/s.h' 'product/p.h:win/w.h' 'win/w.h:listing/l.h' 'text/t.cpp:win/w.h' \
                 'win/w.h:app/a.h' 'win/w.h:win/v.h' 'text/t.h:text/s.h' 'win/w.h:win/x.h' \
                 'setup/s.h:setup/j.h'; do
        file=${plant%%:*} include=${plant#*:}
        rm -rf "$work/copy" && cp -r "$work/clean" "$work/copy"
        why=includes
        case $plant in
            'win/w.h:win/v.h') why=circle ;;
            'text/t.h:text/s.h')   # t -> s -> r -> t
                why=circle
                printf '#pragma once\n#include "text/r.h"\n' >"$work/copy/text/s.h"
                printf '#pragma once\n' >"$work/copy/text/r.h"
                printf '#include "text/r.h"\n#include "text/t.h"\n' >"$work/copy/text/r.cpp" ;;
            'win/w.h:win/x.h')     # w -> x, x.cpp -> w
                why=circle
                printf '#pragma once\n' >"$work/copy/win/x.h"
                printf '#include "win/x.h"\n#include "win/w.h"\n' >"$work/copy/win/x.cpp" ;;
            'setup/s.h:setup/j.h')  # s -> j -> s, headers only
                why=circle
                printf '#pragma once\n#include "setup/s.h"\n' >"$work/copy/setup/j.h" ;;
        esac
        echo "#include \"$include\"" >>"$work/copy/$file"
        if "$0" "$work/copy" >/dev/null 2>"$work/err"; then echo "FAIL: not caught: $file -> $include" >&2; exit 1; fi
        grep -q "FAIL: .*$why" "$work/err" || { echo "FAIL: $file -> $include failed for another reason:" >&2; cat "$work/err" >&2; exit 1; }
        echo "ok: caught $file -> $include ($why)"
    done
    exit 0
fi
cd "${1:-$here/..}"

rank() {
    case $1 in
        text) echo 1 ;; product) echo 2 ;; win) echo 3 ;; listing) echo 4 ;; setup | removal | ui) echo 5 ;; app) echo 6 ;;
        *) echo 0 ;;
    esac
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
declare -A counts=()
bad=0
for from in app setup removal ui listing win product text; do
    [ -d "$from" ] || continue
    edges=$(mktemp)
    while IFS=: read -r file _ line; do
        path=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\/[^"]*\)".*/\1/p' <<<"$line")
        to=${path%%/*}
        [ -n "$path" ] || continue
        if [ "$to" == "$from" ]; then
            # An edge between units: x.h and x.cpp are one unit, named x.
            unit=$(basename "${file%.*}") target=$(basename "${path%.*}")
            [ "$unit" == "$target" ] || echo "$unit $target" >>"$edges"
            continue
        fi
        counts["$from -> $to"]=$((${counts["$from -> $to"]:-0} + 1))
        if [ "$(rank "$to")" -eq 0 ] || [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
            echo "FAIL: $file includes $to/: $line" >&2
            bad=1
        fi
    done < <(grep -rn "$include_re" "$from" --include='*.h' --include='*.cpp' --include='*.def' || true)
    # tsort names the units of each circle it meets.
    if ! loops=$(tsort "$edges" 2>&1 >/dev/null); then
        echo "FAIL: $from/ has a circle of units: $(grep -v 'input contains a loop' <<<"$loops" | sed 's/^tsort: //' | tr '\n' ' ')" >&2
        bad=1
    fi
    rm -f "$edges"
done
for pair in "${!counts[@]}"; do echo "$pair: ${counts[$pair]}"; done | sort
exit $bad
