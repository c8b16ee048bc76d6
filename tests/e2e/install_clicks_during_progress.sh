#!/usr/bin/env bash
# Clicks made on the progress page where 完成安装 will be, while the program
# works: none of them may click the finish page's button, which the user has
# not seen yet. The finish page shows, the program keeps running, and a
# click made on the finish page ends it.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
xdotool mousemove --sync $((E2E_X + E2E_QUICK[0])) $((E2E_Y + E2E_QUICK[1])) click 1 \
    mousemove --sync $((E2E_X + E2E_FINISH[0])) $((E2E_Y + E2E_FINISH[1])) click --repeat 5 --delay 60 1
# The progress page stays at least its two half-second waits: the clicks (a
# third of a second) reached the display before it went, or before it came.
e2e_wait_page 2
e2e_wait_page 4
# Every click has been handled once the program has taken later input.
e2e_sync
kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended before its finish page was clicked"
e2e_expect_page 4
e2e_screenshot finish-page
e2e_check_installed "$(e2e_drive_c)/windows/禾岚物流网" 'C:\windows\禾岚物流网\'
e2e_finish
