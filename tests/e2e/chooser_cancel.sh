#!/usr/bin/env bash
# Cancelling the folder browser leaves the default "C:\Program Files\" in the
# box, whatever it held before.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_type_folder 'C:\Other\'
e2e_open_folder_browser
e2e_close_folder_browser cancel
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/Program Files" 'C:\Program Files\'
[ -e "$(e2e_drive_c)/Other" ] && fail "the folder typed before browsing was used"
e2e_finish
