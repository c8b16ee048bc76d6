#!/usr/bin/env bash
# Custom installation into a folder that does not exist yet, typed without its
# final backslash: the folder is made and the backslash added.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_type_folder 'C:\Apps\Helan'
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
[ -d "$(e2e_drive_c)/Apps/Helan" ] || fail "the folder was not made"
e2e_check_installed "$(e2e_drive_c)/Apps/Helan" 'C:\Apps\Helan\'
[ -e "$(e2e_drive_c)/Apps/Helan禾岚物流网.ico" ] && fail "icon file written beside the folder"
e2e_finish
