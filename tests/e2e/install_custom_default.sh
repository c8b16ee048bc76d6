#!/usr/bin/env bash
# Custom installation with the box's initial "C:\Program Files\".
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3
e2e_screenshot custom-page
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/Program Files" 'C:\Program Files\'
e2e_finish
