#!/usr/bin/env bash
# One run, every figure side by side: HelanSetup.exe's x64 and x86 builds
# against the floor (bench/plain_window.cpp, a plain 738 x 448 window built
# like the program, for each build) and an NSIS 3 installer doing the same
# job (the side-by-side anchor in ../shared/bench/nsis-anchor, built with
# makensis, not copied), under Wine on a private Xvfb screen of 2732 x 1536.
#
#   first frame at 96, 144 and 192 DPI  bench/first_frame.py's pixel probe
#   peak memory at each                 VmHWM one second after that frame
#   silent install and silent removal   wall time to the end (run_wall.py)
#   program file sizes
#
# Each x64 program is started with wine64, each x86 one with Wine's 32-bit
# loader itself (never through wine64, which would put start.exe between).
# Runs alternate between the programs, the order reversed every other round;
# medians of RUNS runs, their range, and ratios of medians are printed.
#
# usage: bench/compare.sh
#   RUNS=11          first-frame runs of each program at each scale
#   SILENT_RUNS=$RUNS  silent installs (and removals) of each
#   DPIS="96 144 192"  the scales measured
#   BEFORE=<tree>    a checkout of an earlier commit with build/win64 and
#                    build/win32 built (their HelanSetup.exe are measured too,
#                    as "before"); or HELAN_BASELINE_EXE / HELAN_BASELINE_EXE32
#   NSIS_ANCHOR=<dir>  the anchor (default ../shared/bench/nsis-anchor beside
#                    the repository)
#   NO_BUILD=1       use the builds as they are
# Quick look: RUNS=3 DPIS=96 bench/compare.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-11}
silent_runs=${SILENT_RUNS:-$runs}
dpis=${DPIS:-96 144 192}
before=${BEFORE:-}
base64=${HELAN_BASELINE_EXE:-}
base86=${HELAN_BASELINE_EXE32:-}
if [ -n "$before" ]; then
    base64=${base64:-$before/build/win64/HelanSetup.exe}
    base86=${base86:-$before/build/win32/HelanSetup.exe}
fi
anchor=${NSIS_ANCHOR:-$root/../shared/bench/nsis-anchor}
[ -f "$anchor/setup.nsi" ] || anchor=
source "$root/scripts/lib/wine.sh"
source "$root/scripts/lib/display.sh"

if [ -z "${NO_BUILD:-}" ]; then
    for preset in win64 win32; do
        [ -f "$root/build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
        cmake --build --preset "$preset" -j6 --target HelanSetup plain_window >/dev/null
    done
fi
out=$root/build/bench/compare
rm -rf "$out"
mkdir -p "$out/raw"

# The NSIS installer, built from the anchor's script with our own icon as
# its payload (the 26,622 bytes the program installs).
nsis=
if [ -n "$anchor" ] && ! command -v makensis >/dev/null; then
    # Debian's package, as the anchor's own script installs it.
    if [ "$(id -u)" = 0 ]; then sudo=; else sudo=sudo; fi
    $sudo apt-get install -y nsis >/dev/null 2>&1 || { $sudo apt-get update -qq && $sudo apt-get install -y nsis >/dev/null; } ||
        true
fi
if [ -n "$anchor" ] && command -v makensis >/dev/null; then
    makensis -V1 -INPUTCHARSET UTF8 -DICO="$root/res/app_icon.ico" -DOUTFILE="$out/setup-nsis.exe" \
        -DHOST=www.example.com "$anchor/setup.nsi" >"$out/makensis.log" 2>&1 && nsis=$out/setup-nsis.exe
fi
[ -n "$nsis" ] || echo "no NSIS figures: makensis or the anchor (NSIS_ANCHOR) is missing" >&2

# A prefix of its own, with the programs in C:\bench.
helan_wine_prefix_copy "$root/build/win64/wine/template" "$out/prefix"
helan_wine_env "$out/prefix"
drive=$out/prefix/drive_c
mkdir -p "$drive/bench"
declare -A exe arch
add() {  # add TAG FILE ARCH
    [ -f "$2" ] || return 0
    cp "$2" "$drive/bench/$1.exe"
    exe[$1]="C:\\bench\\$1.exe"
    arch[$1]=$3
}
add floor64 "$root/build/win64/plain_window.exe" x64
add floor86 "$root/build/win32/plain_window.exe" x86
[ -n "$nsis" ] && add nsis "$nsis" x64
add x64 "$root/build/win64/HelanSetup.exe" x64
add x86 "$root/build/win32/HelanSetup.exe" x86
[ -n "$base64" ] && add before64 "$base64" x64
[ -n "$base86" ] && add before86 "$base86" x86
gui=() silent=()
for tag in floor64 floor86 nsis x64 x86 before64 before86; do
    [ -n "${exe[$tag]:-}" ] || continue
    gui+=("$tag")
    case $tag in floor*) ;; *) silent+=("$tag") ;; esac
done
if [ -n "$(helan_x86_unavailable)" ]; then
    echo "no x86 figures: $(helan_x86_unavailable)" >&2
    gui=($(printf '%s\n' "${gui[@]}" | grep -v 86 || true))
    silent=($(printf '%s\n' "${silent[@]}" | grep -v 86 || true))
fi
wine_for() {  # the loader for TAG's build
    local cmd=("${HELAN_WINE_CMD[@]}")
    [ "${arch[$1]}" == x86 ] && cmd[${#cmd[@]}-1]=$HELAN_WINE32_LOADER
    printf '%s\n' "${cmd[@]}"
}

screen_w=2732 screen_h=1536
helan_display_start ${screen_w}x${screen_h}
cleanup() {
    [ -n "${idle_pid:-}" ] && kill "$idle_pid" 2>/dev/null
    "$HELAN_WINESERVER" -k 2>/dev/null || true
    helan_display_stop
}
trap cleanup EXIT

# Where each program's first frame is probed, and the colour it must show
# there: a point 20 px (at 96 DPI) inside the centred window.
declare -A px py colour tolerance
skin_colour() {  # skin_colour DPI: the background's colour at (20, 20), scaled
    local dpi=$1 picture=$root/res/pictures/background.png w h
    [ "$dpi" -gt 96 ] && picture=$root/res/pictures/2x/background.png
    w=$(((738 * dpi + 48) / 96)) h=$(((448 * dpi + 48) / 96))
    convert "$picture" -resize "${w}x${h}!" -crop "1x1+$(((20 * dpi + 48) / 96))+$(((20 * dpi + 48) / 96))" \
        -depth 8 rgb:- | od -An -tx1 | tr -d ' \n'
}
# The NSIS window: where it is and what it shows once painted, from one run
# left on the screen (its size depends on the scale).
calibrate_nsis() {
    local pid line x y w h
    mapfile -t cmd < <(wine_for nsis)
    "${cmd[@]}" "${exe[nsis]}" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 200); do
        line=$(xwininfo -root -children 2>/dev/null | awk '/"/ && $0 ~ /[0-9]+x[0-9]+\+/ {
            match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+/); g = substr($0, RSTART, RLENGTH)
            split(g, a, /[x+]/); if (a[1] >= 300 && a[2] >= 200) print a[3], a[4], a[1], a[2] }' | head -1)
        [ -n "$line" ] && break
        sleep 0.05
    done
    sleep 2
    read -r x y w h <<<"$line"
    # Low on the left, below the page and clear of the buttons: the dialog's face.
    px[nsis]=$((x + 12)) py[nsis]=$((y + h - 8))
    colour[nsis]=$(import -window root -crop "1x1+${px[nsis]}+${py[nsis]}" -depth 8 rgb:- | od -An -tx1 | tr -d ' \n')
    tolerance[nsis]=0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
probe_at() {  # probe_at DPI
    local dpi=$1 s
    s() { echo $((($1 * dpi + 48) / 96)); }
    local skin
    skin=$(skin_colour "$dpi")
    for tag in "${gui[@]}"; do
        case $tag in
            floor*)  # unaware of the display's scale: 738 x 448 at any DPI
                px[$tag]=$(((screen_w - 738) / 2 + 20)) py[$tag]=$(((screen_h - 448) / 2 + 20))
                colour[$tag]=2060a0 tolerance[$tag]=0 ;;
            nsis) ;;
            *)
                px[$tag]=$(((screen_w - $(s 738)) / 2 + $(s 20))) py[$tag]=$(((screen_h - $(s 448)) / 2 + $(s 20)))
                colour[$tag]=$skin tolerance[$tag]=12 ;;
        esac
    done
}

# One wineserver for all runs, kept up by an idle program without a window,
# so that no run pays for starting Wine's session.
start_session() {
    "$HELAN_WINESERVER" -k 2>/dev/null || true
    "$HELAN_WINESERVER" -w 2>/dev/null || true
    "$HELAN_WINESERVER" -p
}

frame_run() {  # frame_run TAG: "ms kib"
    local cmd
    mapfile -t cmd < <(wine_for "$1")
    python3 "$root/bench/first_frame.py" "${px[$1]}" "${py[$1]}" "${colour[$1]}" "${tolerance[$1]}" -- \
        "${cmd[@]}" "${exe[$1]}"
}
rounds() {  # rounds N FUNCTION TAG...: N rounds of FUNCTION over the tags, order reversed every other
    local n=$1 fn=$2 i
    shift 2
    local order=("$@")
    for i in $(seq 1 "$n"); do
        local this=("${order[@]}")
        [ $((i % 2)) -eq 0 ] && mapfile -t this < <(printf '%s\n' "${order[@]}" | tac)
        for tag in "${this[@]}"; do "$fn" "$tag"; done
    done
}

for dpi in $dpis; do
    "${HELAN_WINE_CMD[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1
    start_session
    [ -n "${exe[nsis]:-}" ] && calibrate_nsis
    probe_at "$dpi"
    frame_once() {
        local tag=$1 line
        line=$(frame_run "$tag" 2>/dev/null) || line=$(frame_run "$tag" 2>>"$out/errors.log") ||
            { echo "$tag at $dpi DPI: no frame" >>"$out/errors.log"; return 0; }
        [ "${warm:-}" ] || echo "$line" >>"$out/raw/frame-$dpi-$tag.txt"
    }
    warm=1 rounds 1 frame_once "${gui[@]}"
    warm= rounds "$runs" frame_once "${gui[@]}"
done

# Silent runs at 96 DPI. Each install of ours is followed by a removal of
# it; the NSIS installer's files are taken away by hand after each run.
"${HELAN_WINE_CMD[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
start_session
user=$(cd "$drive/users" && ls | grep -v '^Public$' | head -1)
reset_nsis() {
    rm -rf "$drive/windows/禾岚物流网" "$drive/users/$user/Desktop/禾岚物流网.lnk" \
        "$drive/users/$user/Desktop/禾岚物流云管理.lnk"
}
wall_run() {  # wall_run TAG FILE ARGS...: appends "ms kib status" to FILE
    local tag=$1 file=$2 cmd line
    shift 2
    mapfile -t cmd < <(wine_for "$tag")
    line=$(python3 "$root/bench/run_wall.py" -- "${cmd[@]}" "${exe[$tag]}" "$@")
    [ "$(cut -d' ' -f3 <<<"$line")" == 0 ] || echo "$tag $*: exit status $(cut -d' ' -f3 <<<"$line")" >>"$out/errors.log"
    [ "${warm:-}" ] || echo "$line" >>"$file"
}
silent_once() {
    local tag=$1
    if [ "$tag" == nsis ]; then
        reset_nsis
        wall_run nsis "$out/raw/install-nsis.txt" /S
        reset_nsis
    else
        wall_run "$tag" "$out/raw/install-$tag.txt" /S
        wall_run "$tag" "$out/raw/removal-$tag.txt" /UNINSTALL /S
    fi
}
warm=1 rounds 1 silent_once "${silent[@]}"
warm= rounds "$silent_runs" silent_once "${silent[@]}"
"$HELAN_WINESERVER" -k 2>/dev/null || true

# The table.
median() {  # median of column $2 of file $1, or nothing
    [ -s "$1" ] || return 0
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{v[NR]=$c} END{
        if (NR % 2) printf "%g\n", v[(NR+1)/2]; else printf "%g\n", (v[NR/2]+v[NR/2+1])/2}'
}
range() { [ -s "$1" ] && sort -g -k"$2","$2" "$1" | awk -v c="$2" 'NR==1{lo=$c} {hi=$c} END{printf "%g..%g", lo, hi}'; }
ratio() { [ -n "$1" ] && [ -n "$2" ] && awk -v a="$1" -v b="$2" 'BEGIN{printf " (%.2fx)", a/b}'; }
floor_of() { case $1 in *86) echo floor86 ;; *) echo floor64 ;; esac; }
name_of() {
    case $1 in floor64) echo "floor x64" ;; floor86) echo "floor x86" ;; nsis) echo NSIS ;;
        x64) echo "x64" ;; x86) echo "x86" ;; before64) echo "before x64" ;; before86) echo "before x86" ;; esac
}
echo "HelanSetup.exe side by side, $(date -u '+%Y-%m-%d %H:%M UTC'), $(/usr/lib/wine/wine64 --version), $runs runs (silent: $silent_runs)"
echo "medians [min..max]; ( ) = ratio of medians: a GUI figure to its own build's floor (NSIS: to the x64"
echo "floor), a silent figure to NSIS's silent install"
echo
for dpi in $dpis; do
    echo "first frame at $dpi DPI, ms:"
    for tag in "${gui[@]}"; do
        f=$out/raw/frame-$dpi-$tag.txt
        m=$(median "$f" 1)
        floor=$(floor_of "$tag")
        [ "$tag" == nsis ] && floor=floor64
        printf '  %-11s %8s [%s]%s\n' "$(name_of "$tag")" "${m:--}" "$(range "$f" 1)" \
            "$([ "${tag:0:5}" == floor ] || ratio "$m" "$(median "$out/raw/frame-$dpi-$floor.txt" 1)")"
    done
done
echo
echo "peak memory (VmHWM a second after the first frame), MB at $(echo $dpis | sed 's/ / \/ /g') DPI:"
for tag in "${gui[@]}"; do
    floor=$(floor_of "$tag")
    [ "$tag" == nsis ] && floor=floor64
    line=
    for dpi in $dpis; do
        k=$(median "$out/raw/frame-$dpi-$tag.txt" 2)
        fk=$(median "$out/raw/frame-$dpi-$floor.txt" 2)
        line+=$(awk -v k="${k:-0}" 'BEGIN{printf "%.1f", k/1024}')
        [ "${tag:0:5}" == floor ] || line+=$(ratio "$k" "$fk")
        line+=" / "
    done
    printf '  %-11s %s\n' "$(name_of "$tag")" "${line% / }"
done
echo
nsis_install=$(median "$out/raw/install-nsis.txt" 1)
for what in install removal; do
    echo "silent $what, wall ms (peak memory MB):"
    for tag in "${silent[@]}"; do
        f=$out/raw/$what-$tag.txt
        [ -s "$f" ] || continue
        m=$(median "$f" 1)
        printf '  %-11s %8s [%s]%s  (%s MB)\n' "$(name_of "$tag")" "$m" "$(range "$f" 1)" \
            "$([ "$tag" == nsis ] || ratio "$m" "$nsis_install")" \
            "$(awk -v k="$(median "$f" 2)" 'BEGIN{printf "%.1f", k/1024}')"
    done
done
echo
echo "program files, bytes:"
for tag in "${gui[@]}"; do
    printf '  %-11s %9d\n' "$(name_of "$tag")" "$(stat -c %s "$drive/bench/$tag.exe")"
done
if [ -s "$out/errors.log" ]; then
    echo
    echo "failed runs (not counted):"
    sort "$out/errors.log" | uniq -c | sed 's/^/  /'
fi
echo
echo "raw figures: $out/raw"
