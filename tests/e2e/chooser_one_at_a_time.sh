#!/usr/bin/env bash
# One folder browser at a time: a double click on 选择 opens one browser,
# which one cancel closes; clicks on 选择 made while a cancelled browser is
# still on the screen (Wine takes up to two seconds to take it away) open
# none. The custom page stays, and the program runs on.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"

xdotool mousemove --sync $((E2E_X + E2E_BROWSE[0])) $((E2E_Y + E2E_BROWSE[1])) click --repeat 2 --delay 80 1
for _ in $(seq 1 100); do
    [ "$(e2e_count_folder_browsers)" -gt 0 ] && break
    sleep 0.1
done
# Time for a second browser, were one to come.
sleep 1.5
e2e_screenshot double-click
check_eq "$(e2e_count_folder_browsers)" 1 "folder browsers after a double click"
for id in $(xdotool search --onlyvisible --class helansetup.exe); do
    xwininfo -id "$id" | grep -q '"选择文件夹"' && E2E_DIALOG=$id
done
read -r E2E_DX E2E_DY _ _ < <(e2e_geometry "$E2E_DIALOG")
e2e_close_folder_browser cancel
sleep 1.5
check_eq "$(e2e_count_folder_browsers)" 0 "folder browsers after one cancel"
e2e_expect_page 3

e2e_open_folder_browser
xdotool mousemove --sync $((E2E_DX + 278)) $((E2E_DY + 319)) click 1 \
    mousemove --sync $((E2E_X + E2E_BROWSE[0])) $((E2E_Y + E2E_BROWSE[1])) click --repeat 2 --delay 80 1
check_eq "$(e2e_count_folder_browsers)" 1 "the cancelled browser still on the screen while 选择 was clicked"
for _ in $(seq 1 100); do
    xwininfo -id "$E2E_DIALOG" 2>/dev/null | grep -q IsViewable || break
    sleep 0.1
done
sleep 1.5
e2e_screenshot after-cancel
check_eq "$(e2e_count_folder_browsers)" 0 "folder browsers opened by clicks made while one was on the screen"
e2e_expect_page 3

xdotool windowfocus --sync "$E2E_WINDOW" key alt+F4
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after Alt+F4"
