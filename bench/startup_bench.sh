#!/usr/bin/env bash
# Start-up of HelanSetup.exe measured against a minimal program that opens a
# plain 738 x 448 window (bench/plain_window.cpp, built the same way), under
# Wine on a private Xvfb screen of 1366 x 768.
#
# Each run starts the program and polls one pixel of the screen inside the
# window until it shows the program's own colour: the skin's background there
# for HelanSetup.exe, the class brush's colour for the plain window. Runs
# alternate between the programs; the medians and their ratio are
# printed, with each program's peak resident memory (VmHWM of its Wine
# process, one second after the first frame) and the sizes of the win64 and
# win32 program files, and what the progress page's 100 writes cost.
#
# usage: bench/startup_bench.sh [runs] [dpi]   (default 10 runs of each, 96)
#   dpi: the display's LogPixels in the bench's prefix (96, 120, 144, ...).
#   HELAN_BASELINE_EXE=<exe>: also measures another build in the same run
#   (an earlier commit's, built at a path under /tmp), taken to be unaware
#   of display scale, as builds before 1.0.0.0's scaling are.
# Needs the win64 build (HelanSetup, plain_window); the win32 size is shown
# when build/win32 has been built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win64
runs=${1:-10}
dpi=${2:-96}
baseline=${HELAN_BASELINE_EXE:-}
source "$root/scripts/lib/wine.sh"
source "$root/scripts/lib/display.sh"

for exe in HelanSetup.exe plain_window.exe; do
    [ -f "$build/$exe" ] || { echo "build $exe first: cmake --build --preset win64" >&2; exit 1; }
done

out=$build/bench/startup
mkdir -p "$out"
helan_wine_prefix_copy "$build/wine/template" "$out/prefix"
helan_wine_env "$out/prefix"
"${HELAN_WINE_CMD[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
"$HELAN_WINESERVER" -w
helan_display_start 1366x768
cleanup() {
    "$HELAN_WINESERVER" -k 2>/dev/null || true
    helan_display_stop
}
trap cleanup EXIT
# One server for all runs, so that no run pays for starting it.
"$HELAN_WINESERVER" -p

# The probe: window coordinates (20, 20) at 96 DPI of the centred window,
# scaled for HelanSetup.exe (the plain window and the baseline are unaware
# of the display's scale and stay 738 x 448).
sx() { echo $((($1 * dpi + 48) / 96)); }
x=$(((1366 - $(sx 738)) / 2 + $(sx 20)))
y=$(((768 - $(sx 448)) / 2 + $(sx 20)))
x96=$(((1366 - 738) / 2 + 20))
y96=$(((768 - 448) / 2 + 20))
picture=$root/res/pictures/background.png
[ "$dpi" -gt 96 ] && picture=$root/res/pictures/2x/background.png
skin=$(convert "$picture" -resize "$(sx 738)x$(sx 448)!" -crop "1x1+$(sx 20)+$(sx 20)" -depth 8 rgb:- |
    od -An -tx1 | tr -d ' \n')
skin96=$(convert "$root/res/pictures/background.png" -resize '738x448!' -crop 1x1+20+20 -depth 8 rgb:- |
    od -An -tx1 | tr -d ' \n')
plain=2060A0

run_once() {  # run_once helan|baseline|plain: prints "ms kib"
    case $1 in
        helan) python3 "$root/bench/first_frame.py" "$x" "$y" "$skin" 12 -- \
            "${HELAN_WINE_CMD[@]}" "$build/HelanSetup.exe" ;;
        baseline) python3 "$root/bench/first_frame.py" "$x96" "$y96" "$skin96" 12 -- \
            "${HELAN_WINE_CMD[@]}" "$baseline" ;;
        plain) python3 "$root/bench/first_frame.py" "$x96" "$y96" "$plain" 0 -- \
            "${HELAN_WINE_CMD[@]}" "$build/plain_window.exe" ;;
    esac
}
programs="helan plain"
[ -n "$baseline" ] && programs="helan baseline plain"
run() {  # a run that failed to show its frame (a rare Wine start-up hiccup) is retried once
    run_once "$1" || { echo "retrying a $1 run" >&2; sleep 1; run_once "$1"; }
}
wait_gone() { sleep 0.3; }  # first_frame.py also waits until the probe is clear

# Warm-up, not counted: the desktop process, fonts and file caches.
for program in $programs; do
    run "$program" >/dev/null
    wait_gone
    : >"$out/$program.txt"
done

for i in $(seq 1 "$runs"); do
    # Each program in turn, the order reversed every other round.
    order=$programs
    [ $((i % 2)) -eq 0 ] && order=$(tr ' ' '\n' <<<"$programs" | tac | tr '\n' ' ')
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
plain_ms=$(median "$out/plain.txt" 1)
plain_min=$(sort -n "$out/plain.txt" | head -1 | cut -d' ' -f1)
plain_kib=$(median "$out/plain.txt" 2)
goal=""
[ "$dpi" -eq 96 ] && goal="   (goal <= 1.3 x)"
echo "at $dpi DPI, first painted frame, median of $runs runs (min .. max), and its ratio to the plain window's"
echo "(of the medians; of the fastest runs, the least disturbed by other work on the machine):"
for program in $programs; do
    case $program in helan) name="HelanSetup.exe" ;; baseline) name="baseline" ;; plain) name="plain window" ;; esac
    ms=$(median "$out/$program.txt" 1)
    min=$(sort -n "$out/$program.txt" | head -1 | cut -d' ' -f1)
    printf '  %-16s %7s ms  (%s ms)' "$name" "$ms" "$(range "$out/$program.txt")"
    [ "$program" == plain ] || awk -v a="$ms" -v b="$plain_ms" -v c="$min" -v d="$plain_min" -v g="$goal" \
        'BEGIN{printf "   %.2f x, fastest %.2f x%s", a/b, c/d, g}'
    echo
done
echo "peak resident memory (VmHWM), median, and its ratio to the plain window's:"
for program in $programs; do
    case $program in helan) name="HelanSetup.exe" ;; baseline) name="baseline" ;; plain) name="plain window" ;; esac
    kib=$(median "$out/$program.txt" 2)
    printf '  %-16s %7s KiB' "$name" "$kib"
    [ "$program" == plain ] || awk -v a="$kib" -v b="$plain_kib" -v g="$goal" 'BEGIN{printf "   %.2f x%s", a/b, g}'
    echo
done
echo "program file sizes:"
for preset in win64 win32; do
    exe=$root/build/$preset/HelanSetup.exe
    [ -f "$exe" ] && printf '  %-6s HelanSetup.exe  %d bytes (%d KiB)\n' "$preset" "$(stat -c %s "$exe")" \
        $(( ($(stat -c %s "$exe") + 1023) / 1024 ))
done
echo "raw figures: $(for p in $programs; do printf '%s ' "$out/$p.txt"; done)"
if [ -f "$build/progress_bench.exe" ]; then
    echo "progress page, 100 synchronous position + caption writes (bench/progress_bench.cpp):"
    "${HELAN_WINE_CMD[@]}" "$build/progress_bench.exe" 2>/dev/null | tr -d '\r' | tail -1 | sed 's/^/  /'
fi
