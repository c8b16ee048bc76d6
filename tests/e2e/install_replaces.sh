#!/usr/bin/env bash
# An installation over an earlier one: the icon file and both shortcuts are
# replaced, the folder stays.
source "$(dirname "$0")/lib.sh"
e2e_setup
folder="$(e2e_drive_c)/windows/禾岚物流网"
mkdir -p "$folder" "$(e2e_desktop)"
echo "old icon" >"$folder/禾岚物流网.ico"
echo "old shortcut" >"$(e2e_desktop)/禾岚物流网.lnk"
echo "old shortcut" >"$(e2e_desktop)/禾岚物流云管理.lnk"
e2e_start
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_check_installed "$folder" 'C:\windows\禾岚物流网\'
e2e_finish
