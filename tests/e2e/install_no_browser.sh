#!/usr/bin/env bash
# No default browser found: no shortcuts are written and the finish page says
# so in a notice; the icon file is still written.
source "$(dirname "$0")/lib.sh"
e2e_setup
"${HELAN_WINE_CMD[@]}" reg add 'HKCR\http\shell\open\command' /ve /t REG_SZ /d 'nothing here' /f >/dev/null
e2e_start
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_screenshot finished-with-notice
cmp "$(e2e_drive_c)/windows/禾岚物流网/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" || fail "icon file"
check_eq "$(find "$(e2e_desktop)" -name '*.lnk' | wc -l)" 0 "shortcuts without a browser"
# The notice line of the finish page (above the check boxes) is not plain ground.
colours=$(import -window root -crop "600x20+$((E2E_X + 70))+$((E2E_Y + 270))" -depth 8 txt:- | awk 'NR>1{print $3}' | sort -u | wc -l)
[ "$colours" -gt 20 ] || fail "no notice on the finish page"
echo "ok: notice on the finish page"
e2e_finish
e2e_log_has '浏览器命令（HKEY_CLASSES_ROOT\http\shell\open\command）：nothing here' '浏览器路径：exe（不可用' \
    '快捷方式“禾岚物流网” 否'
