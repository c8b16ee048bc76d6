#!/usr/bin/env bash
# The skin's close button (top-right corner) ends the program with exit
# code 0. (Minimising is checked in-process: with no window manager on the
# test display there is nothing to minimise to.)
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CLOSE[@]}"
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after the skin's close button"
