#!/usr/bin/env bash
# Windows 7 SP1, the oldest Windows the program supports (every other test
# runs as Windows 10 does): in a prefix that reports 6.1.7601, a quick
# installation by clicks, its removal, a silent installation with the
# Start-menu folder and its removal, each leaving nothing of ours.
source "$(dirname "$0")/lib.sh"
E2E_WINDOWS=win7
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"

e2e_start
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_check_installed "$U_QUICK" "$U_QUICK_WIN"
e2e_log_has '，Windows 6.1.7601，'
e2e_finish
u_remove_all

e2e_expect_exit '/S /STARTMENU' 0
u_check_links "$U_DESKTOP" "$U_DESKTOP_WIN" "$U_QUICK_WIN"
u_check_links "$U_PROGRAMS/禾岚物流网" "${U_PROGRAMS_WIN}禾岚物流网\\" "$U_QUICK_WIN"
u_log | grep -qF '，Windows 6.1.7601，' || fail "the silent run's log does not say Windows 6.1.7601"
u_remove_all
