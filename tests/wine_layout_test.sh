#!/usr/bin/env bash
# Every Wine process the tests start runs without address randomisation, so
# that its Unix heap starts right after the loader and can never lie over
# the page that Wine maps at 0x7ffe0000 for every Windows process (where it
# did, about one start in two thousand ended at once with status 1: "failed to
# map the shared user data"). Checked on a program started through the
# tests' Wine command, the program it starts in turn, and the services Wine
# starts for the prefix.
#
#   tests/wine_layout_test.sh BUILD_DIR
set -euo pipefail
build_dir=$(realpath "$1")
source "$(dirname "$0")/../scripts/lib/wine.sh"
prefix=$build_dir/wine/layout-prefix
helan_wine_prefix_copy "$build_dir/wine/template" "$prefix"
helan_wine_env "$prefix"
trap '"$HELAN_WINESERVER" -k 2>/dev/null || true; rm -rf "$prefix" "$prefix.home"' EXIT

# cmd.exe starts ping.exe, which waits a minute: long enough to be looked at.
"${HELAN_WINE_CMD[@]}" cmd /c "ping -n 60 127.0.0.1 >nul" >"$prefix.home/wine.out" 2>&1 &

loader=$(readlink -f "$HELAN_WINE")
# The Wine processes of this prefix: "<pid> <program>" per line, the program
# as its command line names it.
prefix_processes() {
    local exe pid
    for exe in $(find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$loader" 2>/dev/null); do
        pid=$(basename "$(dirname "$exe")")
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" || continue
        echo "$pid $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | cut -d' ' -f1)"
    done
}
started_ping() { awk '{ print $2 }' | grep -qiE '(^|\\)ping(\.exe)?$'; }
deadline=$((SECONDS + 30))
until prefix_processes | started_ping || ((SECONDS > deadline)); do sleep 0.1; done
processes=$(prefix_processes)
if ! started_ping <<<"$processes"; then
    echo "FAIL: ping.exe did not start; Wine processes: ${processes:-none}; Wine said:"
    cat "$prefix.home/wine.out"
    exit 1
fi

fails=0
while read -r pid program; do
    # A service that has ended meanwhile is not looked at.
    personality=$(cat "/proc/$pid/personality" 2>/dev/null) || continue
    heap=$(awk '/\[heap\]/ { split($1, range, "-"); print range[1]; exit }' "/proc/$pid/maps" 2>/dev/null) || continue
    # ADDR_NO_RANDOMIZE is 0x0040000; the loader's image ends below 0x7d100000.
    if (((16#$personality & 0x0040000) == 0)) || [ -z "$heap" ] || ((16#$heap >= 0x7d100000)); then
        echo "FAIL: $program (pid $pid): personality $personality, heap at ${heap:-none}"
        fails=$((fails + 1))
    else
        echo "ok: $program: not randomised, heap at $heap"
    fi
done <<<"$processes"
[ "$fails" -eq 0 ]
