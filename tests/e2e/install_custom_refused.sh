#!/usr/bin/env bash
# An empty or relative folder is refused: the custom page stays with a notice
# that asks for a full path, and nothing is installed; a full path then
# installs.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3
e2e_park
e2e_remember_empty_notice
for typed in '' 'Apps\Helan'; do
    e2e_expect_refused "$typed" '请输入完整的安装目录，例如 C:\Program Files\'
done
check_eq "$(find "$(e2e_desktop)" -name '*.lnk' | wc -l)" 0 "shortcuts after a refused folder"
e2e_type_folder 'C:\Later'
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/Later" 'C:\Later\'
e2e_finish
