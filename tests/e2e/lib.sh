# Helpers for end-to-end tests: a private X display, an isolated Wine prefix,
# the program in a real window. Source it; then call e2e_setup.
#   $1 = HelanSetup.exe, $2 = the win64 build folder.

set -euo pipefail
E2E_EXE=$1
E2E_BUILD=$2
E2E_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_NAME=$(basename "$0" .sh)
E2E_OUT=$E2E_BUILD/e2e/$E2E_NAME
source "$E2E_SOURCE/scripts/lib/wine.sh"
source "$E2E_SOURCE/scripts/lib/display.sh"

E2E_PIDS=()
e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${WINEPREFIX:-}" ] && "$HELAN_WINESERVER" -k 2>/dev/null || true
    helan_display_stop
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
check_eq() { [ "$1" == "$2" ] || fail "$3: expected '$2', got '$1'"; echo "ok: $3 = $1"; }

# A fresh Wine prefix of this test's own, and a private X display of
# E2E_SCREEN (default 1366x768).
e2e_setup() {
    rm -rf "$E2E_OUT"
    mkdir -p "$E2E_OUT"
    helan_wine_prefix_copy "$E2E_BUILD/wine/template" "$E2E_OUT/prefix"
    helan_wine_env "$E2E_OUT/prefix"
    helan_display_start "${E2E_SCREEN:-1366x768}"
}

# Starts the program in the background; sets E2E_PID, E2E_WINDOW and the
# window's top-left corner E2E_X, E2E_Y.
e2e_start() {
    "${HELAN_WINE_CMD[@]}" "$E2E_EXE" "$@" &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
    E2E_WINDOW=$(e2e_find_window)
    read -r E2E_X E2E_Y _ _ < <(e2e_geometry "$E2E_WINDOW")
    # Let the first frame be painted.
    sleep 0.5
}

# Points of the main window (window coordinates), the centres of its buttons.
E2E_QUICK=(370 374)
E2E_CUSTOM=(613 384)
E2E_BROWSE=(643 339)
E2E_BACK=(293 411)
E2E_INSTALL=(445 411)
E2E_FINISH=(369 411)
E2E_FOLDER_BOX=(366 339)
E2E_CLOSE=(718 10)
# The finish page's check boxes, near the left where their square is.
E2E_BOX_SHORTCUTS=(314 312)
E2E_BOX_RUN_NOW=(314 339)
E2E_BOX_START_MENU=(314 366)

# e2e_click X Y: a left click at window coordinates.
e2e_click() {
    xdotool mousemove --sync $((E2E_X + $1)) $((E2E_Y + $2)) click 1
    sleep 0.3
}

# e2e_pixel X Y: "R G B" (0..255) of the screen at window coordinates.
e2e_pixel() {
    import -window root -crop "1x1+$((E2E_X + $1))+$((E2E_Y + $2))" -depth 8 rgb:- |
        od -An -tu1 | awk '{print $1, $2, $3}'
}

# True when the pixel at window coordinates X Y is the push buttons' blue.
e2e_is_button_blue() {
    local r g b
    read -r r g b < <(e2e_pixel "$1" "$2")
    [ "$b" -gt 200 ] && [ "$r" -lt 150 ]
}

# e2e_expect_page N: the wizard shows page N (checked by what only that page
# draws: its own buttons' blue, or the picture button's orange on page 1).
e2e_expect_page() {
    local want=$1 r g b shown=
    # An ended program shows no page (its place is the screen's black, which
    # the test for page 2 below would take for the bar).
    xwininfo -id "$E2E_WINDOW" 2>/dev/null | grep -q IsViewable ||
        { e2e_screenshot "no-window"; fail "expected page $want, but the window is gone"; }
    read -r r g b < <(e2e_pixel 262 374)   # inside the quick-install button
    [ "$r" -gt 180 ] && [ "$g" -lt 150 ] && [ "$b" -lt 120 ] && shown=1
    e2e_is_button_blue 500 398 && shown=3  # 选择按钮1, where 按钮EX1 is not
    read -r r g b < <(e2e_pixel 313 311)   # inside the first check box: white
    [ "$r" -gt 250 ] && [ "$g" -gt 250 ] && [ "$b" -gt 250 ] && e2e_is_button_blue 369 398 && shown=4
    read -r r g b < <(e2e_pixel 60 340)    # inside the progress bar
    [ -z "$shown" ] && [ "$r" -lt 200 ] && shown=2
    [ "$shown" == "$want" ] || { e2e_screenshot "unexpected-page"; fail "expected page $want, shown: ${shown:-none}"; }
    echo "ok: page $want shown"
}

# e2e_type_folder TEXT: replaces the install-folder box's text by typing.
e2e_type_folder() {
    e2e_click "${E2E_FOLDER_BOX[@]}"
    xdotool key --clearmodifiers End shift+Home BackSpace
    if [ -z "$1" ]; then
        :
    elif LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
        # Chinese characters: typed from inside Wine, see type_text.cpp.
        "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/type_text.exe" "$1"
    else
        xdotool type --delay 30 "$1"
    fi
    sleep 0.3
}

# Unix paths inside the prefix.
e2e_drive_c() { echo "$WINEPREFIX/drive_c"; }
e2e_desktop() { echo "$WINEPREFIX/drive_c/users/$(id -un)/Desktop"; }
e2e_programs() { echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"; }
e2e_programs_win() { echo "C:\\users\\$(id -un)\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"; }

# e2e_lnk_info 'C:\path\name.lnk': the shortcut's fields, one per line (UTF-8).
e2e_lnk_info() {
    "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/lnk_info.exe" "$1" | tr -d '\r'
}

# The browser the shortcuts start: Wine's own, unless a test registers another.
E2E_BROWSER_WIN='C:\windows\system32\winebrowser.exe'

# e2e_check_link FILE_UNIX FILE_WIN ADDRESS ICON_PATH: the shortcut file starts
# E2E_BROWSER_WIN with ADDRESS, in the browser's folder, with the icon.
e2e_check_link() {
    local file_unix=$1 file_win=$2 address=$3 icon=$4 name info
    name=$(basename "$file_unix" .lnk)
    [ -f "$file_unix" ] || fail "no shortcut $file_win"
    info=$(e2e_lnk_info "$file_win")
    check_eq "$(grep '^target=' <<<"$info")" "target=$E2E_BROWSER_WIN" "$name target"
    check_eq "$(grep '^arguments=' <<<"$info")" "arguments=$address" "$name arguments"
    check_eq "$(grep '^workdir=' <<<"$info")" "workdir=${E2E_BROWSER_WIN%\\*}\\" "$name working directory"
    check_eq "$(grep '^icon=' <<<"$info")" "icon=$icon" "$name icon"
    check_eq "$(grep '^icon_index=' <<<"$info")" "icon_index=0" "$name icon index"
    check_eq "$(grep '^show=' <<<"$info")" "show=1" "$name window"
}

# e2e_check_shortcut NAME ADDRESS ICON_PATH: the desktop shortcut NAME.lnk, as
# e2e_check_link.
e2e_check_shortcut() {
    e2e_check_link "$(e2e_desktop)/$1.lnk" "C:\\users\\$(id -un)\\Desktop\\$1.lnk" "$2" "$3"
}

# The addresses, from the hosts the build was configured with.
E2E_SITE="http://${HELAN_SITE_HOST:?}/"
E2E_PORTAL="http://${HELAN_PORTAL_HOST:?}/HelanUser/Login"

# e2e_wait_page N [seconds]: waits until the wizard shows page N.
e2e_wait_page() {
    local want=$1 limit=${2:-10} i
    for i in $(seq 1 $((limit * 4))); do
        (e2e_expect_page "$want" >/dev/null 2>&1) && { echo "ok: page $want shown"; return 0; }
        sleep 0.25
    done
    e2e_expect_page "$want"
}

# The products of an installation into FOLDER_UNIX (Unix path) whose Windows
# path is FOLDER_WIN: the icon file, byte for byte the program's icon, and
# the two desktop shortcuts (and no others).
e2e_check_installed() {
    local folder_unix=$1 folder_win=$2
    cmp "$folder_unix/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" || fail "icon file differs or is missing"
    echo "ok: icon file is the program's icon"
    e2e_check_shortcut 禾岚物流网 "$E2E_SITE" "${folder_win}禾岚物流网.ico"
    e2e_check_shortcut 禾岚物流云管理 "$E2E_PORTAL" "${folder_win}禾岚物流网.ico"
    check_eq "$(find "$(e2e_desktop)" -name '*.lnk' | wc -l)" 2 "shortcuts on the desktop"
}

# Clicks the finish button and expects exit code 0.
e2e_finish() {
    e2e_click "${E2E_FINISH[@]}"
    e2e_wait_exit "$E2E_PID"
    check_eq "$E2E_EXIT" 0 "exit code after 完成安装"
}

e2e_find_window() {
    local id
    for _ in $(seq 1 300); do
        # Searched by class: xdotool's name patterns do not match CJK text.
        for id in $(xdotool search --onlyvisible --class helansetup.exe 2>/dev/null || true); do
            xwininfo -id "$id" | grep -q '"禾岚物流网安装程序"' && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    # What the display holds instead, for whoever reads the failure.
    e2e_screenshot no-main-window
    for id in $(xdotool search --class helansetup.exe 2>/dev/null || true); do
        xwininfo -id "$id" | grep -E 'xwininfo|Map State|Width|Height' >&2
    done
    fail "the main window did not appear"
}

# Prints "X Y W H" of a window.
e2e_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# Waits for the program to end (it must be a child of this shell, so this is
# not called in a subshell); sets E2E_EXIT to its exit code, 0..255.
e2e_wait_exit() {
    local pid=$1
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end"
    E2E_EXIT=0
    wait "$pid" || E2E_EXIT=$?
}

e2e_screenshot() { import -window root "$E2E_OUT/$1.png"; echo "screenshot: $E2E_OUT/$1.png"; }

# The folder browser opened by the browse button: sets E2E_DIALOG and its
# corner E2E_DX, E2E_DY.
e2e_open_folder_browser() {
    e2e_click "${E2E_BROWSE[@]}"
    local id
    for _ in $(seq 1 100); do
        for id in $(xdotool search --onlyvisible --class helansetup.exe 2>/dev/null || true); do
            if xwininfo -id "$id" | grep -q '"选择文件夹"'; then
                E2E_DIALOG=$id
                read -r E2E_DX E2E_DY _ _ < <(e2e_geometry "$id")
                sleep 0.5
                return 0
            fi
        done
        sleep 0.1
    done
    fail "the folder browser did not open"
}

# In the folder browser's tree: selects the first drive below 我的电脑 (C:).
e2e_select_drive_c() {
    xdotool mousemove --sync $((E2E_DX + 90)) $((E2E_DY + 142)) click 1
    sleep 0.3
    xdotool key Right
    sleep 0.3
    xdotool key Down
    sleep 0.3
}

# How many folder browsers are on the screen.
e2e_count_folder_browsers() {
    local id n=0
    for id in $(xdotool search --onlyvisible --class helansetup.exe 2>/dev/null || true); do
        xwininfo -id "$id" 2>/dev/null | grep -q '"选择文件夹"' && n=$((n + 1))
    done
    echo "$n"
}

# Clicks the folder browser's OK (确定) or Cancel (取消) button and waits
# until the dialog is gone.
e2e_close_folder_browser() {
    local x=183
    [ "$1" == cancel ] && x=278
    xdotool mousemove --sync $((E2E_DX + x)) $((E2E_DY + 319)) click 1
    for _ in $(seq 1 100); do
        xwininfo -id "$E2E_DIALOG" 2>/dev/null | grep -q IsViewable || { sleep 0.3; return 0; }
        sleep 0.1
    done
    fail "the folder browser did not close"
}

# The run's log (UTF-8), from the prefix's temporary folder; also kept beside
# the test's screenshots.
e2e_log() {
    local log="$WINEPREFIX/drive_c/users/$(id -un)/Temp/HelanSetup.log"
    [ -f "$log" ] || fail "no log at $log"
    cp "$log" "$E2E_OUT/HelanSetup.log"
    tr -d '\r' <"$log"
}

# e2e_log_has TEXT...: every TEXT stands in the log.
e2e_log_has() {
    local content t
    content=$(e2e_log)
    for t in "$@"; do
        grep -qF -- "$t" <<<"$content" || fail "the log lacks '$t'"
        echo "ok: log has '$t'"
    done
}
