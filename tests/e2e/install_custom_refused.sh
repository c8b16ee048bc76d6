#!/usr/bin/env bash
# An empty or relative folder is refused: the custom page stays with a notice
# and nothing is installed; a full path then installs.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_screenshot before
for typed in '' 'Apps\Helan'; do
    e2e_type_folder "$typed"
    e2e_click "${E2E_INSTALL[@]}"
    sleep 1
    e2e_expect_page 3
done
e2e_screenshot refused
# The notice line sits below the box; it was empty before.
compare -metric AE -crop "502x24+$((E2E_X + 115))+$((E2E_Y + 356))" \
    "$E2E_OUT/before.png" "$E2E_OUT/refused.png" null: 2>"$E2E_OUT/diff" || true
[ "$(cut -d' ' -f1 <"$E2E_OUT/diff")" -gt 50 ] || fail "no notice shown below the box"
echo "ok: notice shown"
check_eq "$(find "$(e2e_desktop)" -name '*.lnk' | wc -l)" 0 "shortcuts after a refused folder"
e2e_type_folder 'C:\Later'
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/Later" 'C:\Later\'
e2e_finish
