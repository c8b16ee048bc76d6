#!/usr/bin/env bash
# The window opens centred on a 1366 x 768 screen and Alt+F4 ends the program
# with exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
read -r x y w h < <(e2e_geometry "$E2E_WINDOW")
check_eq "$x,$y" "314,160" "top-left corner"
check_eq "${w}x$h" "738x448" "size"
e2e_screenshot opened
e2e_key alt+F4
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after Alt+F4"
