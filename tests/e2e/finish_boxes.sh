#!/usr/bin/env bash
# The finish page's check boxes, with a browser that writes down each start
# (tests/tools/fake_browser.cpp), registered as the user's http choice and as
# the machine's http command:
# - the shortcuts of a quick installation start that browser;
# - nothing ticked: nothing is started, no Start-menu folder, a deleted
#   desktop shortcut stays deleted;
# - 立即运行, 完成安装 clicked twice quickly: the browser ran once, with the
#   site's address, started through the desktop's shell;
# - 创建快捷方式 and 创建开始菜单: a deleted desktop shortcut is back, and the
#   Start menu's Programs\禾岚物流网\ holds both shortcuts, field for field;
#   no browser is started;
# - the wizard's installations are listed in Apps & features, and
#   /UNINSTALL /S removes them with what the boxes made.
source "$(dirname "$0")/lib.sh"
e2e_setup

browser_dir="$(e2e_drive_c)/Fake Browser"
mkdir -p "$browser_dir"
cp "$E2E_BUILD/fake_browser.exe" "$browser_dir/browser.exe"
E2E_BROWSER_WIN='C:\Fake Browser\browser.exe'
browser_log="$browser_dir/browser.exe.log"
reg() { "${HELAN_WINE_CMD[@]}" reg "$@" >/dev/null; }
reg add 'HKLM\Software\Classes\HelanTest.FakeBrowser\shell\open\command' /ve /t REG_SZ \
    /d "\"$E2E_BROWSER_WIN\" -url \"%1\"" /f
reg add 'HKCU\Software\Microsoft\Windows\Shell\Associations\UrlAssociations\http\UserChoice' /v ProgId /t REG_SZ \
    /d HelanTest.FakeBrowser /f
reg add 'HKCR\http\shell\open\command' /ve /t REG_SZ /d "\"$E2E_BROWSER_WIN\" \"%1\"" /f

install_folder="$(e2e_drive_c)/windows/禾岚物流网"
icon='C:\windows\禾岚物流网\禾岚物流网.ico'
start_menu="$(e2e_programs)/禾岚物流网"
start_menu_win="$(e2e_programs_win)\\禾岚物流网"

# A quick installation up to the finish page.
install_quick() {
    e2e_start
    e2e_click "${E2E_QUICK[@]}"
    e2e_wait_page 4
}

# Waits until every process of the prefix has ended (a browser started on
# the way out included), so that what it wrote is complete; then Wine's
# desktop is held up again for the next program.
wait_prefix_idle() {
    e2e_release_desktop
    "$HELAN_WINESERVER" -w
    e2e_keep_desktop
}

# The program's log of its last run (UTF-8).
program_log() {
    local log
    log=$(find "$(e2e_drive_c)/users" -name HelanSetup.log | head -1)
    [ -n "$log" ] || fail "no HelanSetup.log in the prefix"
    echo "$log"
}

echo "== nothing ticked"
install_quick
e2e_check_installed "$install_folder" 'C:\windows\禾岚物流网\'
rm "$(e2e_desktop)/禾岚物流云管理.lnk"
e2e_finish
wait_prefix_idle
[ -e "$browser_log" ] && fail "a browser was started: $(cat "$browser_log")"
echo "ok: no browser started"
[ -e "$start_menu" ] && fail "a Start-menu folder was made"
echo "ok: no Start-menu folder"
[ -e "$(e2e_desktop)/禾岚物流云管理.lnk" ] && fail "the deleted shortcut came back unasked"
echo "ok: the deleted desktop shortcut stays deleted"

echo "== 立即运行, 完成安装 clicked twice"
install_quick
e2e_click "${E2E_BOX_RUN_NOW[@]}"
xdotool mousemove --sync $((E2E_X + E2E_FINISH[0])) $((E2E_Y + E2E_FINISH[1])) click --repeat 2 --delay 30 1
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after 完成安装"
wait_prefix_idle
cp "$(program_log)" "$E2E_OUT/run-now.log"
echo "--- the program's log of that run:"
sed -n '/完成页/,$p' "$E2E_OUT/run-now.log"
echo "---"
# As the desktop's user, not with the installer's administrator rights.
grep -q '已通过桌面外壳以当前桌面用户启动' "$E2E_OUT/run-now.log" || fail "the browser was not started through the desktop's shell"
echo "ok: started through the desktop's shell"
[ -f "$browser_log" ] || fail "the browser was not started"
check_eq "$(grep -c . "$browser_log")" 1 "browser starts"
check_eq "$(tr -d '\r' <"$browser_log")" "\"$E2E_BROWSER_WIN\" $E2E_SITE" "browser command line"
rm "$browser_log"

echo "== 创建快捷方式 and 创建开始菜单"
install_quick
rm "$(e2e_desktop)/禾岚物流网.lnk"
e2e_click "${E2E_BOX_SHORTCUTS[@]}"
e2e_click "${E2E_BOX_START_MENU[@]}"
e2e_finish
wait_prefix_idle
e2e_check_shortcut 禾岚物流网 "$E2E_SITE" "$icon"
e2e_check_shortcut 禾岚物流云管理 "$E2E_PORTAL" "$icon"
e2e_check_link "$start_menu/禾岚物流网.lnk" "$start_menu_win\\禾岚物流网.lnk" "$E2E_SITE" "$icon"
e2e_check_link "$start_menu/禾岚物流云管理.lnk" "$start_menu_win\\禾岚物流云管理.lnk" "$E2E_PORTAL" "$icon"
check_eq "$(find "$start_menu" -mindepth 1 | wc -l)" 2 "files in the Start-menu folder"
[ -e "$browser_log" ] && fail "a browser was started: $(cat "$browser_log")"
echo "ok: no browser started"

echo "== listed in Apps & features, and removed with what the boxes made"
source "$(dirname "$0")/unattended_lib.sh"
source "$(dirname "$0")/apps_and_features_lib.sh"
check_eq "$(af_list)" "HelanSetup|||禾岚物流网" "entries after the wizard's installations"
e2e_expect_exit '/UNINSTALL /S' 0
[ ! -e "$start_menu" ] || fail "the Start-menu folder made by 创建开始菜单 stays"
check_eq "$(u_ours)" "" "what is left of ours after /UNINSTALL /S"
check_eq "$(af_list)" "" "entries after /UNINSTALL /S"
