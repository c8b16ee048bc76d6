#!/usr/bin/env bash
# Browse, choose a folder, back, quick install: the quick installation ignores
# the box and installs into the Windows folder.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_open_folder_browser
e2e_select_drive_c
e2e_close_folder_browser ok
e2e_click "${E2E_BACK[@]}"
e2e_wait_page 1
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/windows/禾岚物流网" 'C:\windows\禾岚物流网\'
[ -e "$(e2e_drive_c)/禾岚物流网.ico" ] && fail "installed into the browsed folder"
e2e_finish
