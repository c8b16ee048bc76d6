#!/usr/bin/env bash
# "/" separates folders as "\" does: /D=C:\fw/sl/x makes C:\fw\sl\x\, and
# the shortcuts name the icon there with backslashes only.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
e2e_expect_exit '/S /D=C:\fw/sl/x' 0
cmp "$(e2e_drive_c)/fw/sl/x/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" || fail "no icon in C:\\fw\\sl\\x\\"
u_check_links "$U_DESKTOP" "$U_DESKTOP_WIN" 'C:\fw\sl\x\'
