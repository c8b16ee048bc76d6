#!/usr/bin/env bash
# On a screen smaller than the window (640 x 480, where the 738-pixel window
# once opened at x = -49 with its close button off the screen), the window
# opens with its title band and close button on the screen, and the close
# button ends the program.
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=640x480
e2e_setup
# Started by hand: part of the window lies off the screen, where the page
# recogniser cannot look; the window's place is what this test reads.
"${HELAN_WINE_CMD[@]}" "$E2E_EXE" &
E2E_PID=$!
E2E_PIDS+=("$E2E_PID")
E2E_WINDOW=$(e2e_find_window)
read -r E2E_X E2E_Y E2E_W E2E_H < <(e2e_geometry "$E2E_WINDOW")
# The window answers a screen reader: it runs its message loop with page 1
# up, so the click below is not dropped as made before the page showed.
page_read() { [ -n "$(e2e_controls 2>/dev/null)" ]; }
e2e_wait_for "$E2E_DEADLINE" "page 1 as a screen reader reads it" page_read
check_eq "$E2E_X" $((640 - 738)) "left edge (the right edge on the screen's)"
check_eq "$E2E_Y" $(((480 - 448) / 2)) "top edge (centred: the window fits in height)"
[ $((E2E_X + E2E_CLOSE[0])) -lt 640 ] || fail "the close button is off the screen"
e2e_click "${E2E_CLOSE[@]}"
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after the close button"
