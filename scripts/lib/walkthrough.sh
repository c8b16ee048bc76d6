#!/usr/bin/env bash
# A headless walkthrough of the wizard: a private virtual display, a fresh
# Wine prefix, a screenshot of each page, a quick installation clicked
# through, a short report of what was installed, and the four pages as the
# window draws them (page_screenshots).
# Usage: walkthrough.sh <HelanSetup.exe> <win64 build folder>
source "$(dirname "$0")/../../tests/e2e/lib.sh"
E2E_OUT=$E2E_BUILD/walkthrough
e2e_setup
echo "Private virtual display $DISPLAY; Wine prefix $WINEPREFIX"
e2e_start
e2e_screenshot page1-start
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3 >/dev/null
e2e_screenshot page3-custom
e2e_click "${E2E_BACK[@]}"
e2e_wait_page 1 >/dev/null
xdotool mousemove --sync $((E2E_X + E2E_QUICK[0])) $((E2E_Y + E2E_QUICK[1])) click 1
e2e_wait_page 2 >/dev/null
e2e_screenshot page2-progress
e2e_wait_page 4 >/dev/null
e2e_screenshot page4-finish

folder="$(e2e_drive_c)/windows/禾岚物流网"
echo
echo "Installed:"
echo "  folder     C:\\windows\\禾岚物流网\\ ($( [ -d "$folder" ] && echo exists || echo MISSING))"
echo "  icon file  禾岚物流网.ico, $(stat -c %s "$folder/禾岚物流网.ico" 2>/dev/null || echo 0) bytes"
for name in 禾岚物流网 禾岚物流云管理; do
    echo "  shortcut   Desktop\\$name.lnk"
    e2e_lnk_info "C:\\users\\$(id -un)\\Desktop\\$name.lnk" | grep -E '^(target|arguments|workdir|icon|icon_index|show)=' |
        sed 's/^/             /'
done
e2e_finish >/dev/null
echo
echo "Finished with exit code $E2E_EXIT. Screenshots: $E2E_OUT/page*.png"
"${HELAN_WINE_CMD[@]}" "$E2E_BUILD/page_screenshots.exe" "$E2E_OUT/rendered" >/dev/null
echo "The pages as the window draws them: $E2E_OUT/rendered/page*.png"
