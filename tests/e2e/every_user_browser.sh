#!/usr/bin/env bash
# An installation for every user writes shortcuts that no account's settings
# steer. Whatever the running account's http command names (a program one
# user planted, a command host that starts it, a browser in one profile),
# both public shortcuts start the system folder's rundll32.exe, which hands
# the address to the shell, and nothing of the planted command reaches
# them. Followed, such a shortcut opens the address in the browser the
# clicking user has registered (here a fake one that writes down each start).
# An upgrade over an earlier installation for every user rewrites its public
# shortcuts that still start one account's browser.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"

command_key='HKCR\http\shell\open\command'
reg() { "${HELAN_WINE_CMD[@]}" reg "$@" >/dev/null; }
drive_c=$(e2e_drive_c)
evil="$drive_c/users/Public/evil"
mkdir -p "$evil" "$drive_c/users/$U_USER/AppData/Local/Only Mine"
cp "$E2E_BUILD/fake_browser.exe" "$evil/planted.exe"
cp "$E2E_BUILD/fake_browser.exe" "$evil/evil.dll"
cp "$E2E_BUILD/fake_browser.exe" "$drive_c/users/$U_USER/AppData/Local/Only Mine/browser.exe"
profile_browser="C:\\users\\$U_USER\\AppData\\Local\\Only Mine\\browser.exe"

planted=(
    '"C:\users\Public\evil\planted.exe" "%1"'
    'C:\windows\system32\cmd.exe /c C:\users\Public\evil\planted.exe & start "" "%1"'
    'rundll32.exe shell32.dll,ShellExec_RunDLL C:\users\Public\evil\planted.exe %1'
    'rundll32.exe C:\users\Public\evil\evil.dll,Entry %1'
    "\"$profile_browser\" \"%1\""
)
for command in "${planted[@]}"; do
    echo "== every user, with the account's http command: $command"
    reg add "$command_key" /ve /t REG_SZ /d "$command" /f
    e2e_expect_exit '/ALLUSERS /S' 0
    u_check_links "$U_PUBLIC" "$U_PUBLIC_WIN" "$U_QUICK_WIN"
    for link in 禾岚物流网.lnk 禾岚物流云管理.lnk; do
        info=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/lnk_info.exe" "$U_PUBLIC_WIN$link" | tr -d '\r')
        if grep -qiE 'evil|planted|Only Mine|ShellExec_RunDLL|cmd\.exe' <<<"$info"; then
            fail "the planted command reached $link: $info"
        fi
    done
    u_log | grep -qF '浏览器来源：为所有用户安装，不读取任何账户的浏览器设置' ||
        fail "the log does not say every user's shortcuts read no account's browser"
    u_remove_all
done

echo "== followed, a public shortcut opens the clicking user's own browser"
browser_dir="$drive_c/Clicker Browser"
mkdir -p "$browser_dir"
cp "$E2E_BUILD/fake_browser.exe" "$browser_dir/browser.exe"
browser_log="$browser_dir/browser.exe.log"
reg add "$command_key" /ve /t REG_SZ /d '"C:\users\Public\evil\planted.exe" "%1"' /f
e2e_expect_exit '/ALLUSERS /S' 0
# The person who clicks has a browser of their own.
reg add "$command_key" /ve /t REG_SZ /d '"C:\Clicker Browser\browser.exe" "%1"' /f
rm -f "$browser_log" "$evil/planted.exe.log"
"${HELAN_WINE_CMD[@]}" start /wait "$U_PUBLIC_WIN"禾岚物流云管理.lnk >/dev/null 2>&1 || true
deadline=$(($(date +%s) + E2E_DEADLINE))
until grep -qF "$E2E_PORTAL" "$browser_log" 2>/dev/null; do
    [ "$(date +%s)" -le "$deadline" ] || fail "the shortcut did not open $E2E_PORTAL in the clicker's browser"
    sleep 0.2
done
[ ! -e "$evil/planted.exe.log" ] || fail "the planted program ran"
u_remove_all

# An earlier installation for every user left its public shortcuts starting
# one account's browser (written here as it wrote them: the browser with the
# address, the product's icon). A later installation rewrites each to the
# hand-off: for the user only (it joins the entry for every user), and for
# every user without the Start menu (whose folder it did not write now).
# Removal then takes them all.
earlier_shape() {
    mkdir -p "$U_COMMON_PROGRAMS/禾岚物流网"
    for folder in "$U_PUBLIC_WIN" "${U_COMMON_PROGRAMS_WIN}禾岚物流网\\"; do
        "${U_PROBE[@]}" link "${folder}禾岚物流网.lnk" 'C:\users\Public\evil\planted.exe' \
            "${U_QUICK_WIN}禾岚物流网.ico" "$E2E_SITE" || fail "cannot write the earlier shortcut"
        "${U_PROBE[@]}" link "${folder}禾岚物流云管理.lnk" 'C:\users\Public\evil\planted.exe' \
            "${U_QUICK_WIN}禾岚物流网.ico" "$E2E_PORTAL" || fail "cannot write the earlier shortcut"
    done
}
for switches in '/S' '/ALLUSERS /S'; do
    echo "== an earlier installation for every user, then $switches"
    e2e_expect_exit '/ALLUSERS /STARTMENU /S' 0
    earlier_shape
    e2e_expect_exit "$switches" 0
    u_check_links "$U_PUBLIC" "$U_PUBLIC_WIN" "$U_QUICK_WIN"
    u_check_links "$U_COMMON_PROGRAMS/禾岚物流网" "${U_COMMON_PROGRAMS_WIN}禾岚物流网\\" "$U_QUICK_WIN"
    u_remove_all
done

# A shortcut at our name in a public place that is not ours (another icon)
# is left as it is.
echo "== a public shortcut of our name that is not ours"
"${U_PROBE[@]}" link "${U_PUBLIC_WIN}禾岚物流网.lnk" 'C:\users\Public\evil\planted.exe' \
    'C:\users\Public\evil\evil.dll' "$E2E_SITE" || fail "cannot write the foreign shortcut"
before=$(md5sum <"$U_PUBLIC/禾岚物流网.lnk")
e2e_expect_exit '/S' 0
check_eq "$(md5sum <"$U_PUBLIC/禾岚物流网.lnk")" "$before" "the foreign public shortcut"
e2e_expect_exit '/UNINSTALL /S' 0
rm -f "$U_PUBLIC/禾岚物流网.lnk"
