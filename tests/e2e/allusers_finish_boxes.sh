#!/usr/bin/env bash
# With /ALLUSERS the finish page's boxes write where the installation wrote:
# a deleted shortcut comes back on every user's desktop, and the Start-menu
# folder is made in every user's Start menu, none in the user's own.
# 立即运行 hands the site to the desk user's own browser.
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

# 立即运行 follows the scope's rule: for every user it hands the site to the
# shell as the desktop's user, whose own browser (registered here, and not
# the one the installer's account would give) opens it.
browser_dir="$(e2e_drive_c)/Desk Browser"
mkdir -p "$browser_dir"
cp "$E2E_BUILD/fake_browser.exe" "$browser_dir/browser.exe"
"${HELAN_WINE_CMD[@]}" reg add 'HKCR\http\shell\open\command' /ve /t REG_SZ \
    /d '"C:\Desk Browser\browser.exe" "%1"' /f >/dev/null
e2e_start /ALLUSERS
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_click "${E2E_BOX_RUN_NOW[@]}"
e2e_finish
e2e_release_desktop
"$HELAN_WINESERVER" -w
e2e_keep_desktop
log=$(find "$(e2e_drive_c)/users" -name HelanSetup.log | head -1)
grep -aF '启动 ' "$log" | grep -qF 'rundll32.exe url.dll,FileProtocolHandler ' ||
    fail "立即运行 did not hand the site to the shell"
grep -qaF '已通过桌面外壳以当前桌面用户启动' "$log" || fail "立即运行 was not started through the desktop's shell"
check_eq "$(tr -d '\r' <"$browser_dir/browser.exe.log" 2>/dev/null)" "\"C:\\Desk Browser\\browser.exe\" \"$E2E_SITE\"" \
    "the desk's browser, started by 立即运行"
