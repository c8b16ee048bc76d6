#!/usr/bin/env bash
# With /ALLUSERS the finish page's boxes write where the installation wrote:
# a deleted shortcut comes back on every user's desktop, and the Start-menu
# folder is made in every user's Start menu, none in the user's own.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
e2e_start /ALLUSERS
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
u_check_links "$U_PUBLIC" "$U_PUBLIC_WIN" "$U_QUICK_WIN"
rm "$U_PUBLIC/禾岚物流网.lnk"
e2e_click "${E2E_BOX_SHORTCUTS[@]}"
e2e_click "${E2E_BOX_START_MENU[@]}"
e2e_finish
u_check_links "$U_PUBLIC" "$U_PUBLIC_WIN" "$U_QUICK_WIN"
u_check_links "$U_COMMON_PROGRAMS/禾岚物流网" "${U_COMMON_PROGRAMS_WIN}禾岚物流网\\" "$U_QUICK_WIN"
[ -e "$U_PROGRAMS/禾岚物流网" ] && fail "a Start-menu folder was made in the user's own Start menu"
check_eq "$(find "$U_DESKTOP" -name '*.lnk' | wc -l)" 0 "shortcuts on the user's own desktop"
