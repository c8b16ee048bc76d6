#!/usr/bin/env bash
# No default browser found: no shortcuts are written and the finish page says
# so in a notice; the icon file is still written. The finish page's boxes,
# all ticked, write and start nothing either.
source "$(dirname "$0")/lib.sh"
e2e_setup
"${HELAN_WINE_CMD[@]}" reg add 'HKCR\http\shell\open\command' /ve /t REG_SZ /d 'nothing here' /f >/dev/null
e2e_start
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_wait_page_drawn 4
e2e_screenshot finished-with-notice
cmp "$(e2e_drive_c)/windows/禾岚物流网/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" || fail "icon file"
check_eq "$(find "$(e2e_desktop)" -name '*.lnk' | wc -l)" 0 "shortcuts without a browser"
# The notice line of the finish page (above the check boxes) is not plain ground.
colours=$(import -window root -crop "600x20+$((E2E_X + 70))+$((E2E_Y + 270))" -depth 8 txt:- | awk 'NR>1{print $3}' | sort -u | wc -l)
[ "$colours" -gt 20 ] || fail "no notice on the finish page"
echo "ok: notice on the finish page"
# Every box ticked: without a browser nothing is written or started, and the
# program still ends normally.
e2e_click "${E2E_BOX_SHORTCUTS[@]}"
e2e_click "${E2E_BOX_RUN_NOW[@]}"
e2e_click "${E2E_BOX_START_MENU[@]}"
e2e_finish
e2e_log_has '浏览器命令（HKEY_CLASSES_ROOT\http\shell\open\command）：nothing here' '浏览器路径：exe（不可用' \
    '快捷方式“禾岚物流网” 否'
check_eq "$(find "$(e2e_desktop)" -name '*.lnk' | wc -l)" 0 "shortcuts after 创建快捷方式 without a browser"
[ -e "$(e2e_programs)/禾岚物流网" ] && fail "a Start-menu folder without a browser"
echo "ok: no Start-menu folder"
log=$(find "$(e2e_drive_c)/users" -name HelanSetup.log | head -1)
grep -q '未找到默认浏览器，不打开网站' "$log" || fail "the log does not say that no browser was started"
echo "ok: the log says no browser was started"
