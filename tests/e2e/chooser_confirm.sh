#!/usr/bin/env bash
# The browse button: the folder browser, titled 我的电脑; the drive C: chosen
# and confirmed leaves "C:\" in the box, which the custom installation uses.
# (Wine's browser has no edit field for a typed name, so the folder is chosen
# in its tree.)
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_open_folder_browser
e2e_select_drive_c
e2e_screenshot browser
e2e_close_folder_browser ok
e2e_expect_page 3
e2e_screenshot chosen
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)" 'C:\'
e2e_finish
