#!/usr/bin/env bash
# Starts that happen at the same moment (ctest starts the Win32 tests'
# display beside an end-to-end test's) each get an X display of their own.
# Each round starts four at once; each holds its display until all four
# have said which one they got.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/display.sh"
work=$(mktemp -d)
trap 'touch "$work/done"; wait; rm -rf "$work"' EXIT

one_start() {
    local round=$1 who=$2 i
    if ! helan_display_start 320x240; then
        echo none >"$work/$round.$who"
        return
    fi
    echo "$DISPLAY $HELAN_XVFB_PID" >"$work/$round.$who"
    for i in $(seq 1 600); do
        [ -e "$work/done.$round" ] || [ -e "$work/done" ] && break
        sleep 0.1
    done
    helan_display_stop
}

rounds=${1:-12}
for round in $(seq 1 "$rounds"); do
    for who in 1 2 3 4; do one_start "$round" "$who" & done
    for i in $(seq 1 600); do
        [ "$(ls "$work" | grep -c "^$round\.")" -eq 4 ] && break
        sleep 0.1
    done
    got=$(cat "$work/$round".* | sort)
    touch "$work/done.$round"
    wait
    if grep -q none <<<"$got" || [ "$(cut -d' ' -f1 <<<"$got" | sort -u | wc -l)" -ne 4 ]; then
        echo "FAIL: round $round, four starts at once got:"
        echo "$got"
        exit 1
    fi
done
echo "PASS: $rounds rounds of four starts at once, each on a display of its own"
