#!/usr/bin/env bash
# Start -> custom -> back -> custom keeps the box's text, and the custom
# installation uses it.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_type_folder 'C:\Kept\'
e2e_click "${E2E_BACK[@]}"
e2e_wait_page 1
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/Kept" 'C:\Kept\'
e2e_finish
