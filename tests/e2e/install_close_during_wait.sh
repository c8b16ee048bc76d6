#!/usr/bin/env bash
# Closing the window during the first wait: the file steps still run to the
# end, and the program ends with exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
xdotool windowfocus --sync "$E2E_WINDOW"
# X delivers the click before the key, and the click's handler is waiting
# when the key comes: Alt+F4 lands inside the first wait.
xdotool mousemove --sync $((E2E_X + E2E_QUICK[0])) $((E2E_Y + E2E_QUICK[1])) click 1 key alt+F4
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after closing during the wait"
e2e_check_installed "$(e2e_drive_c)/windows/禾岚物流网" 'C:\windows\禾岚物流网\'
