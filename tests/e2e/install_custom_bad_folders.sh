#!/usr/bin/env bash
# Custom folders that Windows refuses or that cannot be made, typed as a user
# types them: the program neither crashes nor installs. The custom page stays
# with a notice, nothing is made, and a good folder then installs.
source "$(dirname "$0")/lib.sh"
e2e_setup
mkdir -p "$(e2e_drive_c)/blocked"
echo "a file" >"$(e2e_drive_c)/blocked/file"
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_screenshot before
long="C:\\$(printf 'a%.0s' $(seq 1 270))\\"
for typed in "$long" 'C:\bad<name\' 'C:\x\CON\' 'C:\dot.\' 'C:\blocked\file\sub\' 'Q:\x\'; do
    echo "typing: ${typed:0:40}"
    e2e_type_folder "$typed"
    e2e_click "${E2E_INSTALL[@]}"
    sleep 1
    kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended on '${typed:0:40}'"
    e2e_expect_page 3
    e2e_screenshot "refused-$(echo "${typed:0:12}" | tr -c 'A-Za-z0-9' _)"
    compare -metric AE -crop "502x24+$((E2E_X + 115))+$((E2E_Y + 356))" \
        "$E2E_OUT/before.png" "$E2E_OUT/refused-$(echo "${typed:0:12}" | tr -c 'A-Za-z0-9' _).png" null: \
        2>"$E2E_OUT/diff" || true
    [ "$(cut -d' ' -f1 <"$E2E_OUT/diff")" -gt 50 ] || fail "no notice for '${typed:0:40}'"
    echo "ok: notice shown"
done
check_eq "$(find "$(e2e_desktop)" -name '*.lnk' | wc -l)" 0 "shortcuts after refused folders"
check_eq "$(find "$(e2e_drive_c)" -maxdepth 1 -name 'aaa*' -o -maxdepth 1 -name 'bad*' -o -maxdepth 1 -name 'x' \
    -o -maxdepth 1 -name 'dot*' | wc -l)" 0 "folders made for refused folders"
check_eq "$(ls -A "$(e2e_drive_c)/blocked")" "file" "what stands in the blocked folder"
e2e_type_folder 'C:\Later'
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/Later" 'C:\Later\'
e2e_finish
