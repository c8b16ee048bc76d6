#!/usr/bin/env bash
# Start-up and shutdown of real copies of the program:
# - started from a prompt whose current directory is elsewhere, the program
#   makes its own folder the current directory, also when a double-byte
#   character with trail byte 0x5C ("淺") stands in the folder and in the
#   file name;
# - one copy at a time: a second one, started while the first runs, shows
#   no window of its own, ends with exit code 0 and leaves the first running;
# - the window carries the application icon, large and small;
# - closing the window (Alt+F4; the skin's close button in other tests) ends
#   the copy with exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_setup

probe() { "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/e2e-tools/process_probe.exe" "$@" | tr -d '\r'; }

# "<pid>\t<program>\t<current directory>" of every running copy, sorted.
copies() { probe windows | sort; }
copies_are() { [ "$(copies | grep -c .)" -eq "$1" ]; }
wait_copies() {
    copies_are "$1" && return 0
    e2e_wait_for "$E2E_DEADLINE" "$1 running copies" copies_are "$1"
}

# The X window of the copy whose Unix pid is $1.
window_of() {
    local id
    for id in $(xdotool search --onlyvisible --class helansetup 2>/dev/null); do
        [ "$(xprop -id "$id" _NET_WM_PID | awk '{print $3}')" == "$1" ] && { echo "$id"; return 0; }
    done
    fail "no window of process $1"
}

# The icon of SIZE x SIZE in the window's _NET_WM_ICON.
window_icon() {
    xprop -notype -id "$1" -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //' | tr -d ' ' | tr ',' '\n' |
        awk -v size="$2" '
            need == 0 { w = $1; getline; h = $1; need = w * h; take = (w == size && h == size);
                        if (take) printf "%d, %d", w, h; next }
            { if (take) printf ", %s", $1; need-- }
            END { print "" }'
}

folder="$(e2e_drive_c)/下载/淺"
mkdir -p "$folder" "$E2E_OUT/elsewhere"
cp "$E2E_EXE" "$folder/HelanSetup淺.exe"

# Copy 1, from a prompt whose current directory is elsewhere.
cd "$E2E_OUT/elsewhere"
"${HELAN_WINE_CMD[@]}" 'C:\下载\淺\HelanSetup淺.exe' &
first=$!
E2E_PIDS+=("$first")
wait_copies 1
IFS=$'\t' read -r _ image directory < <(copies)
check_eq "$image" 'C:\下载\淺\HelanSetup淺.exe' "program file of the first copy"
check_eq "$directory" 'C:\下载\淺\' "current directory of the first copy"

# Copy 2, the build's own program file, started while the first one runs:
# it brings the first one's window to the front and ends.
"${HELAN_WINE_CMD[@]}" "$E2E_EXE" &
second=$!
E2E_PIDS+=("$second")
e2e_wait_exit "$second"
check_eq "$E2E_EXIT" 0 "exit code of the second copy"
kill -0 "$first" 2>/dev/null || fail "the second copy ended the first one"
wait_copies 1
first_window=$(window_of "$first")
check_eq "$(xdotool search --onlyvisible --class helansetup 2>/dev/null | wc -l)" 1 "main windows on the screen"
echo "ok: the first copy runs alone, in window $first_window"

# Wine's icon sizes: SM_CXICON 32, SM_CXSMICON 16.
icon_file="Z:${E2E_SOURCE//\//\\}\\res\\app_icon.ico"
for size in 32 16; do
    expected=$(probe icon $size "$icon_file")
    [ -n "$expected" ] || fail "the probe drew no icon of $size"
    [ "$(window_icon "$first_window" $size)" == "$expected" ] || fail "the $size x $size icon is not the application icon"
    echo "ok: the window shows the application icon at $size x $size"
done

e2e_wait_ready
xdotool windowfocus --sync "$first_window" key alt+F4
e2e_wait_exit "$first"
check_eq "$E2E_EXIT" 0 "exit code of the first copy after Alt+F4"
