#!/usr/bin/env bash
# Start-up of HelanSetup.exe measured against a minimal program that opens a
# plain 738 x 448 window (bench/plain_window.cpp, built the same way), under
# Wine on a private Xvfb screen of 1366 x 768.
#
# Each run starts the program and polls one pixel of the screen inside the
# window until it shows the program's own colour: the skin's background there
# for HelanSetup.exe, the class brush's colour for the plain window. Runs
# alternate between the two programs; the medians and their ratio are
# printed, with each program's peak resident memory (VmHWM of its Wine
# process, one second after the first frame) and the sizes of the win64 and
# win32 program files, and what the progress page's 100 writes cost.
#
# usage: bench/startup_bench.sh [runs]     (default 10 runs of each)
# Needs the win64 build (HelanSetup, plain_window); the win32 size is shown
# when build/win32 has been built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win64
runs=${1:-10}
source "$root/scripts/lib/wine.sh"
source "$root/scripts/lib/display.sh"

for exe in HelanSetup.exe plain_window.exe; do
    [ -f "$build/$exe" ] || { echo "build $exe first: cmake --build --preset win64" >&2; exit 1; }
done

out=$build/bench/startup
mkdir -p "$out"
helan_wine_prefix_copy "$build/wine/template" "$out/prefix"
helan_wine_env "$out/prefix"
helan_display_start 1366x768
cleanup() {
    "$HELAN_WINESERVER" -k 2>/dev/null || true
    helan_display_stop
}
trap cleanup EXIT
# One server for all runs, so that no run pays for starting it.
"$HELAN_WINESERVER" -p

# The probe: window coordinates (20, 20) of the centred window.
x=$(((1366 - 738) / 2 + 20))
y=$(((768 - 448) / 2 + 20))
skin=$(convert "$root/res/pictures/background.png" -resize '738x448!' -crop 1x1+20+20 -depth 8 rgb:- |
    od -An -tx1 | tr -d ' \n')
plain=2060A0

run_once() {  # run_once helan|plain: prints "ms kib"
    case $1 in
        helan) python3 "$root/bench/first_frame.py" "$x" "$y" "$skin" 12 -- \
            "${HELAN_WINE_CMD[@]}" "$build/HelanSetup.exe" ;;
        plain) python3 "$root/bench/first_frame.py" "$x" "$y" "$plain" 0 -- \
            "${HELAN_WINE_CMD[@]}" "$build/plain_window.exe" ;;
    esac
}
run() {  # a run that failed to show its frame (a rare Wine start-up hiccup) is retried once
    run_once "$1" || { echo "retrying a $1 run" >&2; sleep 1; run_once "$1"; }
}
wait_gone() { sleep 0.3; }  # first_frame.py also waits until the probe is clear

# Warm-up, not counted: the desktop process, fonts and file caches.
run helan >/dev/null
wait_gone
run plain >/dev/null
wait_gone

: >"$out/helan.txt"
: >"$out/plain.txt"
for i in $(seq 1 "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then order="helan plain"; else order="plain helan"; fi
    for program in $order; do
        run "$program" >>"$out/$program.txt"
        wait_gone
    done
done

median() {  # median of column $2 of file $1
    sort -n -k"$2","$2" "$1" | awk -v c="$2" '{v[NR]=$c} END{
        if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'
}
range() { sort -n -k1,1 "$1" | awk 'NR==1{lo=$1} {hi=$1} END{print lo " .. " hi}'; }
helan_ms=$(median "$out/helan.txt" 1)
plain_ms=$(median "$out/plain.txt" 1)
echo "first painted frame, median of $runs runs (min .. max):"
echo "  HelanSetup.exe     $helan_ms ms   ($(range "$out/helan.txt") ms)"
echo "  plain window       $plain_ms ms   ($(range "$out/plain.txt") ms)"
awk -v a="$helan_ms" -v b="$plain_ms" 'BEGIN{printf "  ratio of medians   %.2f x   (goal <= 1.3 x)\n", a/b}'
# The fastest runs are the least disturbed by other work on the machine.
helan_min=$(sort -n "$out/helan.txt" | head -1 | cut -d' ' -f1)
plain_min=$(sort -n "$out/plain.txt" | head -1 | cut -d' ' -f1)
awk -v a="$helan_min" -v b="$plain_min" 'BEGIN{printf "  ratio of minimums  %.2f x\n", a/b}'
echo "peak resident memory (VmHWM), median:"
echo "  HelanSetup.exe     $(median "$out/helan.txt" 2) KiB"
echo "  plain window       $(median "$out/plain.txt" 2) KiB"
echo "program file sizes:"
for preset in win64 win32; do
    exe=$root/build/$preset/HelanSetup.exe
    [ -f "$exe" ] && printf '  %-6s HelanSetup.exe  %d bytes (%d KiB)\n' "$preset" "$(stat -c %s "$exe")" \
        $(( ($(stat -c %s "$exe") + 1023) / 1024 ))
done
echo "raw figures: $out/helan.txt, $out/plain.txt"
if [ -f "$build/progress_bench.exe" ]; then
    echo "progress page, 100 synchronous position + caption writes (bench/progress_bench.cpp):"
    "${HELAN_WINE_CMD[@]}" "$build/progress_bench.exe" 2>/dev/null | tr -d '\r' | tail -1 | sed 's/^/  /'
fi
