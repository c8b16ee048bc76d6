#!/usr/bin/env bash
# Custom installation into a GBK folder name whose characters end in the byte
# 0x5C (淺 = 9C 5C, 乗 = 81 5C): the folder is made whole, nothing is split at
# the trail byte.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_type_folder 'C:\淺乗\'
e2e_screenshot typed
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/淺乗" 'C:\淺乗\'
check_eq "$(ls "$(e2e_drive_c)" | grep -c '^淺')" 1 "folders made at C:\\"
e2e_finish
