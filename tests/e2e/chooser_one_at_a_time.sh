#!/usr/bin/env bash
# One folder browser at a time: a double click on 选择 opens one browser,
# which one cancel closes; clicks on 选择 made while a cancelled browser is
# still on the screen (Wine takes up to two seconds to take it away) open
# none. The custom page stays, and the program runs on.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3

xdotool mousemove --sync $((E2E_X + E2E_BROWSE[0])) $((E2E_Y + E2E_BROWSE[1])) click --repeat 2 --delay 80 1
e2e_find_folder_browser
e2e_screenshot double-click
e2e_close_folder_browser cancel
# The program took input after the cancel, so it has handled the second
# click of the double click: a second browser would be on the screen now
# (and would have kept the window from taking that input).
check_eq "$(e2e_count_folder_browsers)" 0 "folder browsers after a double click and one cancel"
e2e_expect_page 3

e2e_open_folder_browser
xdotool mousemove --sync $((E2E_DX + 278)) $((E2E_DY + 319)) click 1 \
    mousemove --sync $((E2E_X + E2E_BROWSE[0])) $((E2E_Y + E2E_BROWSE[1])) click --repeat 2 --delay 80 1
check_eq "$(e2e_count_folder_browsers)" 1 "the cancelled browser still on the screen while 选择 was clicked"
e2e_wait_window_gone "$E2E_DIALOG"
e2e_sync
e2e_screenshot after-cancel
check_eq "$(e2e_count_folder_browsers)" 0 "folder browsers opened by clicks made while one was on the screen"
e2e_expect_page 3

xdotool windowfocus --sync "$E2E_WINDOW" key alt+F4
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after Alt+F4"
