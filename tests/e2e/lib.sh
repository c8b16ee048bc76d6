# Helpers for end-to-end tests: a private X display, an isolated Wine prefix,
# the program in a real window. Source it; then call e2e_setup.
#   $1 = HelanSetup.exe, $2 = the win64 build folder.

set -eEuo pipefail
E2E_EXE=$1
E2E_BUILD=$2
E2E_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_NAME=$(basename "$0" .sh)
E2E_OUT=$E2E_BUILD/e2e/$E2E_NAME
# Wine's own errors (a lost connection to its server, a failed start) go to
# the test's output, which ctest shows when the test fails.
HELAN_WINEDEBUG=${HELAN_WINEDEBUG:--all,err+all}
source "$E2E_SOURCE/scripts/lib/wine.sh"
source "$E2E_SOURCE/scripts/lib/display.sh"

# The x86 build where it cannot run: a skip that says why, never a pass.
if [ "${HELAN_X86:-OFF}" == ON ]; then
    E2E_X86_REASON=$(helan_x86_unavailable)
    [ -z "$E2E_X86_REASON" ] || { echo "SKIPPED: the x86 build cannot run here: $E2E_X86_REASON"; exit 77; }
fi

# A command that fails outside fail() ends the script through set -e, which
# says nothing: the first such command is kept (the trap runs in functions
# too, innermost first) and named when the script ends. An "exit N" of the
# script's own (77, a skip) is no failed command, and names none.
E2E_FAILED=
E2E_ERROR=
e2e_note_error() {
    [ -n "$E2E_ERROR" ] || E2E_ERROR="\"$2\" ended with status $1 (line $3 of $(basename "$4"))"
}
trap 'e2e_note_error $? "$BASH_COMMAND" "$LINENO" "${BASH_SOURCE[0]}"' ERR

# e2e_at_exit FUNCTION: FUNCTION runs first when the script ends.
E2E_AT_EXIT=()
e2e_at_exit() { E2E_AT_EXIT+=("$1"); }

E2E_PIDS=()
e2e_cleanup() {
    local status=$? pid hook
    if [ "$status" -ne 0 ] && [ -z "$E2E_FAILED" ] && [ -n "$E2E_ERROR" ]; then
        echo "FAIL: $E2E_ERROR" >&2
    fi
    for hook in "${E2E_AT_EXIT[@]}"; do "$hook" || true; done
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${WINEPREFIX:-}" ] && "$HELAN_WINESERVER" -k 2>/dev/null || true
    helan_display_stop
}
trap e2e_cleanup EXIT

fail() { E2E_FAILED=1; echo "FAIL: $*" >&2; exit 1; }
check_eq() { [ "$1" == "$2" ] || fail "$3: expected '$2', got '$1'"; echo "ok: $3 = $1"; }

# Every wait here waits for a state (a page shown, a window gone, a log line,
# a file present) and gives up after a deadline; none sleeps a fixed time
# and then asserts. The deadlines are generous, for loaded machines: a wait
# that succeeds returns as soon as its state is there.
E2E_DEADLINE=${E2E_DEADLINE:-30}

# e2e_wait_for SECONDS WHAT COMMAND...: runs COMMAND (a test without side
# effects) until it succeeds; fails naming WHAT when SECONDS pass first.
e2e_wait_for() {
    local limit=$1 what=$2 deadline
    shift 2
    deadline=$(($(date +%s%N) + limit * 1000000000))
    until "$@"; do
        if [ "$(date +%s%N)" -gt "$deadline" ]; then
            [ -n "${DISPLAY:-}" ] && e2e_screenshot "timeout" >&2
            fail "waited ${limit} s for $what"
        fi
        sleep 0.1
    done
}

# e2e_wait_file PATH [SECONDS]: waits until PATH exists.
e2e_wait_file() { e2e_wait_for "${2:-$E2E_DEADLINE}" "the file $1" test -e "$1"; }

# e2e_wait_window_gone ID [SECONDS]: waits until the X window is no longer shown.
# (A grep that stops reading at its first match would cut the pipe under
# xwininfo, and pipefail would turn the match into a failure.)
e2e_window_shown() { xwininfo -id "$1" 2>/dev/null | grep IsViewable >/dev/null; }
e2e_window_gone() { ! e2e_window_shown "$1"; }
e2e_wait_window_gone() { e2e_wait_for "${2:-$E2E_DEADLINE}" "window $1 to go" e2e_window_gone "$1"; }

# e2e_wait_log_line TEXT [SECONDS]: waits until the program's log holds a
# line with TEXT (the log is written line by line as the program goes).
e2e_log_file() { echo "$WINEPREFIX/drive_c/users/$(id -un)/Temp/HelanSetup.log"; }
e2e_log_holds() { [ -f "$(e2e_log_file)" ] && grep -qF -- "$1" "$(e2e_log_file)"; }
e2e_wait_log_line() { e2e_wait_for "${2:-$E2E_DEADLINE}" "the log line '$1'" e2e_log_holds "$1"; }

# A fresh Wine prefix of this test's own, which reports the Windows that
# E2E_WINDOWS names (Wine's name: win10 unless set, or win7), and a private
# X display of E2E_SCREEN (default 1366x768; Xvfb started with the options
# in E2E_XVFB_OPTIONS, if any).
E2E_XVFB_OPTIONS=()
E2E_WINDOWS=win10
e2e_template() {
    if [ "$E2E_WINDOWS" == win10 ]; then echo "$E2E_BUILD/wine/template"; else echo "$E2E_BUILD/wine/template-$E2E_WINDOWS"; fi
}
e2e_setup() {
    rm -rf "$E2E_OUT"
    mkdir -p "$E2E_OUT"
    e2e_new_prefix
    helan_display_start "${E2E_SCREEN:-1366x768}" "${E2E_XVFB_OPTIONS[@]}"
    e2e_keep_desktop
}
# e2e_new_prefix: a fresh prefix at $E2E_OUT/prefix for what follows (a test
# that runs its steps again in a new prefix stops the old one's server first).
e2e_new_prefix() {
    helan_wine_prefix_copy "$(e2e_template)" "$E2E_OUT/prefix" "$E2E_WINDOWS"
    helan_wine_env "$E2E_OUT/prefix"
}

# e2e_keep_desktop: Wine's desktop is up, and stays up until
# e2e_release_desktop or the end of the test, as Windows' is before any
# program starts (see tests/tools/desktop_keeper.cpp). Call it again after
# a new prefix or a new server.
E2E_KEEPER=
e2e_keep_desktop() {
    local out=$E2E_OUT/desktop_keeper.out
    : >"$out"
    "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/desktop_keeper.exe" >"$out" 2>&1 &
    E2E_KEEPER=$!
    E2E_PIDS+=("$E2E_KEEPER")
    e2e_wait_for "$E2E_DEADLINE" "Wine's desktop (desktop_keeper.exe: $out)" e2e_desktop_ready "$out"
}
e2e_desktop_ready() {
    grep -q '^ready' "$1" && return 0
    kill -0 "$E2E_KEEPER" 2>/dev/null || fail "desktop_keeper.exe ended: $(cat "$1")"
    return 1
}
e2e_release_desktop() {
    kill "$E2E_KEEPER" 2>/dev/null || true
    wait "$E2E_KEEPER" 2>/dev/null || true
}

# e2e_expect_exit 'SWITCHES' CODE: runs the program with this command line
# (behind its quoted name) and checks its whole exit code. exit_code.exe
# starts it with Wine's current locale, waits for it and turns each
# {U+XXXX} into that UTF-16 unit (Wine's own exit status keeps 8 bits).
# The program is the build's, or the Windows path U_SETUP_WIN names (a copy
# of it elsewhere).
e2e_expect_exit() {
    local out status=0 program
    program=${U_SETUP_WIN:-Z:$(tr / '\\' <<<"$E2E_EXE")}
    out=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/exit_code.exe" run "\"$program\" $1" |
        tr -d '\r') || status=$?
    [[ $out == exit=* ]] && [ "$status" -eq 0 ] || fail "no exit code for '$1' (the probe ended with $status): $out"
    check_eq "${out#exit=}" "$2" "exit code of '$1'"
}

# Starts the program in the background; sets E2E_PID, E2E_WINDOW, the
# window's top-left corner E2E_X, E2E_Y and its size E2E_W, E2E_H, and waits
# until the window shows a page.
e2e_start() {
    "${HELAN_WINE_CMD[@]}" "$E2E_EXE" "$@" &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
    E2E_WINDOW=$(e2e_find_window)
    read -r E2E_X E2E_Y E2E_W E2E_H < <(e2e_geometry "$E2E_WINDOW")
    e2e_wait_page 0
    # and its first frame is on the screen, for the tests that look at it
    e2e_wait_for "$E2E_DEADLINE" "the first page to be drawn" e2e_some_page_drawn
}

# The display scale the program runs at, as a DPI; the points below are laid
# out at 96 DPI and scaled by e2e_sx.
E2E_DPI=96
e2e_sx() { echo $(((($1) * E2E_DPI + 48) / 96)); }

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

# e2e_click X Y: a left click at window coordinates, once the window can
# take it (e2e_wait_ready). A click cannot be sent again without harm: the
# program handles it when it next reads its input, and the test waits for
# what the click must bring about. A test about a click at the wrong moment
# (the window disabled, a dialog open) calls e2e_click_now.
e2e_click() {
    e2e_wait_ready
    e2e_click_now "$@"
}
e2e_click_now() { xdotool mousemove --sync $((E2E_X + $1)) $((E2E_Y + $2)) click 1; }

# e2e_key KEY...: keys for the main window, once it can take them: in front
# for Wine and for the display.
e2e_key() {
    e2e_wait_ready
    xdotool windowfocus --sync "$E2E_WINDOW" key --clearmodifiers "$@"
}

# e2e_send_until WHAT 'SENT' SEND CHECK...: runs SEND (input that can be
# sent again without harm) and again each second until the command CHECK
# holds; fails naming WHAT after E2E_DEADLINE, saying what was SENT.
e2e_send_until() {
    local what=$1 sent=$2 send=$3 deadline next=0 now
    shift 3
    deadline=$(($(date +%s%N) + E2E_DEADLINE * 1000000000))
    until "$@"; do
        now=$(date +%s%N)
        if [ "$now" -gt "$deadline" ]; then
            e2e_screenshot "timeout" >&2
            fail "waited ${E2E_DEADLINE} s for $what ($sent every second; window: $(e2e_state))"
        fi
        if [ "$now" -ge "$next" ]; then
            "$send"
            next=$((now + 1000000000))
        fi
        sleep 0.1
    done
}

# e2e_keys_until WHAT CHECK KEY...: sends the keys to the window that has the
# keyboard, again each second, until the command CHECK holds. Only for keys
# whose repetition does no harm.
e2e_keys_until() {
    local what=$1 check=$2
    shift 2
    E2E_KEYS=("$@")
    e2e_send_keys() { xdotool key --clearmodifiers "${E2E_KEYS[@]}"; }
    e2e_send_until "$what" "the keys sent" e2e_send_keys "$check"
}

# e2e_dialog_key XID KEY...: keys for a message box of the program (the X
# window XID), once it is in front and enabled (read from inside Wine), so
# that they reach it and nothing else.
e2e_dialog_key() {
    local xid=$1 out status=0
    shift
    out=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/read_window.exe" front '#32770' "$E2E_DEADLINE" 2>&1 | tr -d '\r') ||
        status=$?
    [ "$status" -eq 0 ] || fail "waited $E2E_DEADLINE s for a message box in front; $out"
    xdotool windowfocus --sync "$xid" key --clearmodifiers "$@"
}

# e2e_park: the pointer onto the background, where it hovers nothing.
e2e_park() { xdotool mousemove --sync $((E2E_X + $(e2e_sx 20))) $((E2E_Y + $(e2e_sx 250))); }

# e2e_point_until WHAT X Y COMMAND...: moves the pointer to X Y (window
# coordinates, already scaled) until COMMAND holds. A motion can be sent
# again without harm, and one the window never saw (it reached the window
# while a dialog of ours was still ending) must not stall the test: each
# second without the effect, the pointer moves again, one pixel aside.
e2e_point_until() {
    local what=$1
    E2E_POINT=("$2" "$3" 0)
    shift 3
    e2e_send_motion() {
        xdotool mousemove --sync $((E2E_X + E2E_POINT[0] + E2E_POINT[2])) $((E2E_Y + E2E_POINT[1]))
        E2E_POINT[2]=$((1 - E2E_POINT[2]))
    }
    e2e_send_until "$what" "the pointer moved there" e2e_send_motion "$@"
}

# e2e_grab: the window's pixels as they are on the screen now, for
# e2e_grabbed (one picture for several pixels: one state, read quickly).
e2e_grab() {
    import -window root -crop "${E2E_W}x${E2E_H}+${E2E_X}+${E2E_Y}" -depth 8 "rgb:$E2E_OUT/.grab"
}
# e2e_grabbed X Y: "R G B" at layout coordinates (scaled) of the last grab.
e2e_grabbed() {
    local x y
    x=$(e2e_sx "$1")
    y=$(e2e_sx "$2")
    od -An -tu1 -j $(((y * E2E_W + x) * 3)) -N3 "$E2E_OUT/.grab" | awk '{print $1, $2, $3}'
}

# e2e_pixel X Y: "R G B" (0..255) of the screen at window coordinates.
e2e_pixel() {
    import -window root -crop "1x1+$((E2E_X + $1))+$((E2E_Y + $2))" -depth 8 rgb:- |
        od -An -tu1 | awk '{print $1, $2, $3}'
}

# Colours the page tests read, each in every face its control can show.
# The push buttons' blue: normal, hover and pressed.
e2e_blue() { [ "$3" -gt 190 ] && [ $(($3 - $1)) -gt 100 ]; }
# The quick-install picture: its orange, its hover red and its pressed brown,
# never the ground's light orange.
e2e_quick_face() { [ $(($1 - $3)) -gt 80 ] && [ "$2" -lt 130 ]; }
# The progress bar: its empty track (0 %) or its blue fill.
e2e_bar() {
    local dr=$(($1 - 233)) dg=$(($2 - 228)) db=$(($3 - 222))
    e2e_blue "$@" || { [ ${dr#-} -le 8 ] && [ ${dg#-} -le 8 ] && [ ${db#-} -le 8 ]; }
}

# True when the pixel at window coordinates X Y is the push buttons' blue.
e2e_is_button_blue() { e2e_blue $(e2e_pixel "$1" "$2"); }

# e2e_page_drawn: the page the wizard's pixels show now: 1..4, "none" (no
# page can be told, e.g. a dialog covers it) or "gone" (the window is not on
# the screen). For the tests about what is drawn; the others ask e2e_page.
# Each page is told by what only it draws, in every state it can be in (hovered,
# pressed, focused, ticked, the bar at any position, 0 % included):
#   1  the quick-install picture;
#   3  选择按钮1 (安 装) blue where 按钮EX1 is not, and the gap beside it;
#   4  按钮EX1 blue in that gap, and no 选择按钮1;
#   2  the bar's track or fill at both of its ends.
e2e_page_drawn() {
    if e2e_grab; then
        local page
        page=$(e2e_tell_page)
        [ "$page" != none ] && { echo "$page"; return; }
    fi
    e2e_window_shown "$E2E_WINDOW" && echo none || echo gone
}
# The page in the last grab (or picture): 1..4 or "none".
e2e_tell_page() {
    if e2e_quick_face $(e2e_grabbed 262 374); then echo 1; return; fi
    local install=0 finish=0
    e2e_blue $(e2e_grabbed 500 398) && install=1
    e2e_blue $(e2e_grabbed 369 398) && finish=1
    [ $install$finish == 10 ] && { echo 3; return; }
    [ $install$finish == 01 ] && { echo 4; return; }
    if [ $install$finish == 00 ] && e2e_bar $(e2e_grabbed 62 341) && e2e_bar $(e2e_grabbed 677 341); then
        echo 2
        return
    fi
    echo none
}
# e2e_page_in_picture FILE: the page a picture of the window shows (the
# window as page_screenshots draws it).
e2e_page_in_picture() {
    local E2E_W E2E_H
    read -r E2E_W E2E_H < <(identify -format '%w %h' "$1")
    convert "$1" -depth 8 "rgb:$E2E_OUT/.grab"
    e2e_tell_page
}
e2e_some_page_drawn() { [[ $(e2e_page_drawn) == [1-4] ]]; }

# e2e_expect_page_drawn N: the wizard's pixels show page N now (after a wait
# that proves the program handled what came before, and drew it).
e2e_expect_page_drawn() { e2e_expect_page_by e2e_page_drawn "$1" drawn; }
# e2e_wait_page_drawn N [SECONDS]: waits until the pixels show page N (a
# picture test, once e2e_wait_page has seen the page).
e2e_page_drawn_is() { [ "$(e2e_page_drawn)" == "$1" ]; }
e2e_wait_page_drawn() {
    e2e_wait_for "${2:-$E2E_DEADLINE}" "page $1 to be drawn" e2e_page_drawn_is "$1"
    echo "ok: page $1 drawn"
}

# What a screen reader finds of the main window now, one line (see
# tests/tools/read_window.cpp): "page=N enabled=0|1 foreground=0|1
# others=K"; "no window" or "unreadable" instead when there is none to read.
e2e_state() {
    local out status=0
    out=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/read_window.exe" state 2>/dev/null | tr -d '\r') || status=$?
    case $status in
        0) echo "$out" ;;
        1) echo "no window" ;;
        *) echo "unreadable" ;;
    esac
}

# e2e_page: the page the wizard shows now, as a screen reader finds it:
# 1..4, "none" (the window shows no page) or "gone" (no main window).
e2e_page() {
    local state
    state=$(e2e_state)
    if [[ $state =~ page=([1-4]) ]]; then
        echo "${BASH_REMATCH[1]}"
    elif [ "$state" == "no window" ]; then
        echo gone
    else
        echo none
    fi
}

# e2e_expect_page N: the wizard shows page N now. Only after a wait that
# proves the program handled what came before (a page, e2e_sync).
e2e_expect_page() { e2e_expect_page_by e2e_page "$1" shown; }
# e2e_expect_page_by RECOGNISER N WORD: RECOGNISER tells page N now.
e2e_expect_page_by() {
    local shown
    shown=$("$1")
    [ "$shown" == "$2" ] || { e2e_screenshot "unexpected-page"; fail "expected page $2 $3, $3: $shown"; }
    echo "ok: page $2 $3"
}

# e2e_read_wait WHAT PAGE SECONDS [ready]: read_window.exe waits, inside
# Wine, for the page (0: any) and, with "ready", for the window to take
# input; fails naming WHAT with the last state it read.
e2e_read_wait() {
    local what=$1 out status=0
    shift
    out=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/read_window.exe" wait "$@" 2>&1 | tr -d '\r') || status=$?
    [ "$status" -eq 0 ] && return 0
    e2e_screenshot "timeout" >&2
    case $status in
        1) fail "waited $2 s for $what: no main window" ;;
        2) fail "waited $2 s for $what: the window cannot be read" ;;
        *) fail "waited $2 s for $what; the window: ${out:-nothing read}" ;;
    esac
}

# e2e_wait_page N [SECONDS]: waits until the wizard shows page N (0: any).
e2e_wait_page() {
    local what="page $1"
    [ "$1" == 0 ] && what="a page"
    e2e_read_wait "$what" "$1" "${2:-$E2E_DEADLINE}"
    echo "ok: $what shown"
}

# e2e_wait_ready [N]: waits until the window can take input: it shows page N
# (any page unless given), is enabled and in front, and no other window of
# the program (a message box, the folder browser, one still ending) is on
# the screen.
e2e_wait_ready() {
    e2e_read_wait "the window to take input" "${1:-0}" "$E2E_DEADLINE" ready
}

# The close button's hover face (its red, beside the cross), and its normal
# face over the background's orange.
e2e_close_hovered() {
    local r g b
    read -r r g b < <(e2e_pixel "$(e2e_sx 704)" "$(e2e_sx 5)")
    [ "$r" -gt 150 ] && [ "$g" -lt 60 ]
}
e2e_close_normal() { ! e2e_close_hovered; }

# e2e_sync: a round trip through the program's input, for a test that must
# know that something did not happen (a click that must be ignored). The
# pointer goes onto the close button until its hover face shows, then back
# onto the background until it is gone: the program reads its input in
# order, so everything sent before has been handled by then. Ends parked.
# It cannot complete while the window takes no input (a dialog of its own
# open, the installation working between its waits).
e2e_sync() {
    e2e_point_until "the close button to light up under the pointer (the program taking input)" \
        "$(e2e_sx 718)" "$(e2e_sx 10)" e2e_close_hovered
    e2e_point_until "the close button to go back to normal (the program taking input)" \
        "$(e2e_sx 20)" "$(e2e_sx 250)" e2e_close_normal
}

# The folder box (at 96 DPI): its edges turn blue while it has the keyboard;
# empty, its inside is white but for the caret at its left end.
e2e_box_focused() { e2e_blue $(e2e_pixel 300 326); }
e2e_box_empty() {
    [ "$(import -window root -crop "480x20+$((E2E_X + 126))+$((E2E_Y + 330))" -depth 8 rgb:- |
        tr -d '\377' | wc -c)" -eq 0 ]
}

# e2e_type_folder TEXT: replaces the install-folder box's text by typing.
e2e_type_folder() {
    e2e_click "${E2E_FOLDER_BOX[@]}"
    # Keys go to the window that has the keyboard when they are read.
    e2e_wait_for "$E2E_DEADLINE" "the folder box to take the keyboard" e2e_box_focused
    # Emptying an empty box changes nothing: the keys go again each second
    # until the box shows empty. Chinese text comes from inside Wine, past
    # the keys still on their way from the display, so only then.
    e2e_keys_until "the folder box to be emptied" e2e_box_empty End shift+Home BackSpace
    if [ -z "$1" ]; then
        :
    elif LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
        # Chinese characters: typed from inside Wine, see type_text.cpp.
        "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/type_text.exe" "$1"
    else
        xdotool type --delay 30 "$1"
    fi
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

# The program's windows titled 禾岚物流网安装程序 (its main window, or its
# message box), one X window id a line.
e2e_program_windows() {
    local id
    # Searched by class: xdotool's name patterns do not match CJK text.
    for id in $(xdotool search --onlyvisible --class helansetup.exe 2>/dev/null || true); do
        xwininfo -id "$id" 2>/dev/null | grep '"禾岚物流网安装程序"' >/dev/null && echo "$id"
    done
    return 0
}
e2e_program_window_shown() { [ -n "$(e2e_program_windows)" ]; }

# The first window of a program started in a fresh prefix: Wine may take a
# while on a loaded machine.
e2e_find_window() {
    local id deadline
    deadline=$(($(date +%s%N) + 4 * E2E_DEADLINE * 1000000000))
    while [ "$(date +%s%N)" -le "$deadline" ]; do
        id=$(e2e_program_windows | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    # What the display holds instead, for whoever reads the failure.
    e2e_screenshot no-main-window
    for id in $(xdotool search --class helansetup.exe 2>/dev/null || true); do
        xwininfo -id "$id" | grep -E 'xwininfo|Map State|Width|Height' >&2
    done
    # Whether the program is still there, and what it logged.
    [ -n "${E2E_PID:-}" ] && ! kill -0 "$E2E_PID" 2>/dev/null && echo "the program has ended" >&2
    local log
    log=$(e2e_log_file 2>/dev/null || true)
    if [ -f "$log" ]; then
        echo "--- the end of its log:" >&2
        tail -n 15 "$log" >&2
    fi
    fail "the main window did not appear"
}

# Prints "X Y W H" of a window.
e2e_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# Waits for the program to end (it must be a child of this shell, so this is
# not called in a subshell); sets E2E_EXIT to its exit code, 0..255.
e2e_process_ended() { ! kill -0 "$1" 2>/dev/null; }
e2e_wait_exit() {
    local pid=$1
    e2e_wait_for "$E2E_DEADLINE" "the program to end" e2e_process_ended "$pid"
    E2E_EXIT=0
    wait "$pid" || E2E_EXIT=$?
}

# e2e_wait_painted ID: waits until the X window shows more than a blank
# (its first frame is on the screen).
e2e_painted() {
    local x y w h
    read -r x y w h < <(e2e_geometry "$1")
    [ "$(import -window root -crop "${w}x$h+$x+$y" -format %k info: 2>/dev/null)" -gt 2 ]
}
e2e_wait_painted() { e2e_wait_for "$E2E_DEADLINE" "window $1 to be drawn" e2e_painted "$1"; }

e2e_screenshot() { import -window root "$E2E_OUT/$1.png"; echo "screenshot: $E2E_OUT/$1.png"; }

# The folder browsers on the screen, one X window id a line.
e2e_folder_browsers() {
    local id
    for id in $(xdotool search --onlyvisible --class helansetup.exe 2>/dev/null || true); do
        xwininfo -id "$id" 2>/dev/null | grep '"选择文件夹"' >/dev/null && echo "$id"
    done
    return 0
}
e2e_folder_browser_shown() { [ -n "$(e2e_folder_browsers)" ]; }

# Sets E2E_DIALOG and its corner E2E_DX, E2E_DY from the folder browser on
# the screen, once its tree is drawn.
e2e_find_folder_browser() {
    e2e_wait_for "$E2E_DEADLINE" "the folder browser to open" e2e_folder_browser_shown
    E2E_DIALOG=$(e2e_folder_browsers | head -1)
    read -r E2E_DX E2E_DY _ _ < <(e2e_geometry "$E2E_DIALOG")
    e2e_wait_for "$E2E_DEADLINE" "the folder browser's tree to show 我的电脑" e2e_tree_row_drawn 142
}

# The folder browser opened by the browse button: sets E2E_DIALOG and its
# corner E2E_DX, E2E_DY. The custom page must be on the screen first: the
# program drops clicks queued before a page is painted, which were aimed at
# the page before it.
e2e_open_folder_browser() {
    e2e_wait_page 3
    e2e_click "${E2E_BROWSE[@]}"
    e2e_find_folder_browser
}

# The folder browser's tree rows, at dialog coordinates: a row at Y is drawn
# when its strip holds text, selected when it holds the selection's blue.
e2e_tree_row() {
    import -window root -crop "120x10+$((E2E_DX + 60))+$((E2E_DY + $1 - 5))" -depth 8 rgb:- 2>/dev/null |
        od -An -tu1 -v -w3
}
e2e_tree_row_drawn() { e2e_tree_row "$1" | awk '$1 < 100 && $2 < 100 && $3 < 100 { n++ } END { exit !(n > 5) }'; }
e2e_tree_row_selected() { e2e_tree_row "$1" | awk '$3 > 150 && $1 < 100 { n++ } END { exit !(n > 20) }'; }

# In the folder browser's tree: selects the first drive below 我的电脑 (C:).
e2e_select_drive_c() {
    xdotool mousemove --sync $((E2E_DX + 90)) $((E2E_DY + 142)) click 1
    xdotool key Right Down
    e2e_wait_for "$E2E_DEADLINE" "the first drive below 我的电脑 to be selected" e2e_tree_row_selected 158
}

# How many folder browsers are on the screen.
e2e_count_folder_browsers() { e2e_folder_browsers | grep -c . || true; }

# Clicks the folder browser's OK (确定) or Cancel (取消) button, waits until
# the dialog is gone and the program takes input again (the folder it
# chose is in the box by then).
e2e_close_folder_browser() {
    local x=183
    [ "$1" == cancel ] && x=278
    xdotool mousemove --sync $((E2E_DX + x)) $((E2E_DY + 319)) click 1
    e2e_wait_window_gone "$E2E_DIALOG"
    e2e_sync
}

# The run's log (UTF-8), from the prefix's temporary folder; also kept beside
# the test's screenshots.
e2e_log() {
    local log
    log=$(e2e_log_file)
    [ -f "$log" ] || fail "no log at $log"
    cp "$log" "$E2E_OUT/HelanSetup.log"
    tr -d '\r' <"$log"
}

# e2e_log_since_line_ending TEXT: the log's lines from the last one that
# ends in TEXT on ("" before there is one).
e2e_log_since_line_ending() {
    [ -f "$(e2e_log_file)" ] || return 0
    tr -d '\r' <"$(e2e_log_file)" | T="$1" awk '
        BEGIN { t = ENVIRON["T"] }
        length($0) >= length(t) && substr($0, length($0) - length(t) + 1) == t { out = ""; found = 1 }
        found { out = out $0 "\n" }
        END { printf "%s", out }'
}

# What a screen reader reads in the main window now: one line per control
# of the current page, "name<TAB>value" (tests/tools/read_window.cpp). A
# notice is a control named by its text.
e2e_controls() { "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/read_window.exe" | tr -d '\r'; }

# e2e_expect_refused TYPED NOTICE: types TYPED into the folder box and
# clicks 安 装; the program refuses it (its log says so after the folder),
# stays on the custom page, writes NOTICE under the box (as a reader reads
# it) and draws it there (the line was empty in before.png). The notice of
# the folder refused before is compared too: a new notice text must change
# the line's pixels, the same text must leave them as they were.
E2E_LAST_NOTICE=
e2e_refused_logged() {
    e2e_log_since_line_ending "输入的目录：$1" | grep -E '拒绝|无法创建安装目录' >/dev/null
}
e2e_expect_refused() {
    local typed=$1 notice=$2 shot
    shot="refused-$(echo "${typed:0:12}" | tr -c 'A-Za-z0-9' _)"
    echo "typing: ${typed:0:40}"
    e2e_type_folder "$typed"
    e2e_click "${E2E_INSTALL[@]}"
    e2e_wait_for "$E2E_DEADLINE" "the log to refuse '${typed:0:40}'" e2e_refused_logged "$typed"
    kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended on '${typed:0:40}'"
    e2e_expect_page 3
    e2e_controls | cut -f1 | grep -Fx -- "$notice" >/dev/null ||
        { e2e_controls >&2; fail "the notice for '${typed:0:40}' is not '$notice'"; }
    echo "ok: notice '$notice'"
    e2e_screenshot "$shot" >/dev/null
    convert "$E2E_OUT/$shot.png" -crop "502x24+$((E2E_X + 115))+$((E2E_Y + 356))" +repage "$E2E_OUT/$shot-notice.png"
    e2e_differing_pixels "$E2E_OUT/before-notice.png" "$E2E_OUT/$shot-notice.png" -gt 50 ||
        fail "no notice drawn for '${typed:0:40}'"
    if [ -n "$E2E_LAST_NOTICE" ]; then
        if [ "$notice" == "${E2E_LAST_NOTICE%%$'\t'*}" ]; then
            e2e_differing_pixels "${E2E_LAST_NOTICE#*$'\t'}" "$E2E_OUT/$shot-notice.png" -eq 0 ||
                fail "the same notice drawn differently for '${typed:0:40}'"
        else
            e2e_differing_pixels "${E2E_LAST_NOTICE#*$'\t'}" "$E2E_OUT/$shot-notice.png" -gt 50 ||
                fail "the notice line still shows the notice before '${typed:0:40}'"
        fi
    fi
    echo "ok: notice drawn"
    E2E_LAST_NOTICE="$notice"$'\t'"$E2E_OUT/$shot-notice.png"
}
# e2e_remember_empty_notice: the empty notice line of the custom page, the
# "before" of e2e_expect_refused.
e2e_remember_empty_notice() {
    e2e_screenshot before >/dev/null
    convert "$E2E_OUT/before.png" -crop "502x24+$((E2E_X + 115))+$((E2E_Y + 356))" +repage "$E2E_OUT/before-notice.png"
}
# e2e_differing_pixels A B TEST N: true when the number of pixels in which
# the pictures A and B differ passes [ count TEST N ].
e2e_differing_pixels() {
    local n
    n=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "${n%%[^0-9]*}" "$3" "$4" ]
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
