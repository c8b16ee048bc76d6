#!/usr/bin/env bash
# Cancelling the folder browser leaves the folder box as the user left it:
# the installation goes where the user typed, never to the default folder.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_type_folder 'C:\Apps\Typed\'
e2e_open_folder_browser
e2e_close_folder_browser cancel
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/Apps/Typed" 'C:\Apps\Typed\'
[ -e "$(e2e_drive_c)/Program Files/禾岚物流网.ico" ] && fail "the default folder replaced the typed one"
e2e_finish
