#!/usr/bin/env bash
# On a screen smaller than the window (640 x 480, where the 738-pixel window
# once opened at x = -49 with its close button off the screen), the window
# opens with its title band and close button on the screen, and the close
# button ends the program.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=640x480
e2e_setup
e2e_start
check_eq "$E2E_X" $((640 - 738)) "left edge (the right edge on the screen's)"
check_eq "$E2E_Y" $(((480 - 448) / 2)) "top edge (centred: the window fits in height)"
[ $((E2E_X + E2E_CLOSE[0])) -lt 640 ] || fail "the close button is off the screen"
e2e_click "${E2E_CLOSE[@]}"
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after the close button"
