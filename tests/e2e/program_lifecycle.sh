#!/usr/bin/env bash
# Start-up and shutdown of real copies of the program:
# - started from a prompt whose current directory is elsewhere, the program
#   makes its own folder the current directory, also when a double-byte
#   character with trail byte 0x5C ("淺") stands in the folder and in the
#   file name;
# - two copies run side by side, each with its own window;
# - each window carries the application icon, large and small;
# - closing a window (the skin's close button, Alt+F4) ends that copy alone,
#   with exit code 0.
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

# Copy 2, the build's own program file, started while the first one runs.
"${HELAN_WINE_CMD[@]}" "$E2E_EXE" &
second=$!
E2E_PIDS+=("$second")
wait_copies 2
exe_dir="Z:$(dirname "$E2E_EXE" | tr / '\\')\\"
check_eq "$(copies | cut -f3 | sort | tr '\n' '|')" "$(printf '%s\n' 'C:\下载\淺\' "$exe_dir" | sort | tr '\n' '|')" \
    "current directories of the two copies"

first_window=$(window_of "$first")
second_window=$(window_of "$second")
[ "$first_window" != "$second_window" ] || fail "the two copies share a window"
echo "ok: two windows, $first_window and $second_window"
e2e_wait_painted "$first_window"
e2e_wait_painted "$second_window"
e2e_screenshot two-copies

# Wine's icon sizes: SM_CXICON 32, SM_CXSMICON 16.
icon_file="Z:${E2E_SOURCE//\//\\}\\res\\app_icon.ico"
for size in 32 16; do
    expected=$(probe icon $size "$icon_file")
    [ -n "$expected" ] || fail "the probe drew no icon of $size"
    for window in "$first_window" "$second_window"; do
        [ "$(window_icon "$window" $size)" == "$expected" ] || fail "window $window: the $size x $size icon is not the application icon"
    done
    echo "ok: both windows show the application icon at $size x $size"
done

# The second copy, on top, closes through the skin's close button.
read -r E2E_X E2E_Y _ _ < <(e2e_geometry "$second_window")
e2e_click "${E2E_CLOSE[@]}"
e2e_wait_exit "$second"
check_eq "$E2E_EXIT" 0 "exit code of the second copy after its close button"
kill -0 "$first" 2>/dev/null || fail "closing the second copy ended the first one"
wait_copies 1
echo "ok: the first copy still runs"

xdotool windowfocus --sync "$first_window" key alt+F4
e2e_wait_exit "$first"
check_eq "$E2E_EXIT" 0 "exit code of the first copy after Alt+F4"
