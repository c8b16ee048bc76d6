#!/usr/bin/env bash
# What a silent run killed while it wrote a shortcut left behind: a whole
# temporary shortcut of ours, and an empty one. The next installation deletes
# both; temporary-looking shortcuts that are not ours in every respect (name,
# target, arguments and icon), and one whose writer still runs, stay.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
# A process id no process of this prefix has: wineserver numbers from 0x20.
dead=65000
u_foreign_link "$U_DESKTOP/~HelanSetup-$dead-1.lnk" 'C:\windows\system32\winebrowser.exe' 'C:\x.ico'
# Ours, as the killed run wrote it: the browser, the site's address and the
# product's icon file (which the installation writes before its shortcuts).
"${U_PROBE[@]}" link "$(u_win_path "$U_DESKTOP/~HelanSetup-$dead-2.lnk")" \
    'C:\windows\system32\winebrowser.exe' "${U_QUICK_WIN}禾岚物流网.ico" "$E2E_SITE" ||
    fail "cannot write a shortcut with arguments"
# A user's shortcut of the same kind of name to our site, in notepad, with
# notepad's icon: the address alone makes nothing ours.
"${U_PROBE[@]}" link "$(u_win_path "$U_DESKTOP/~HelanSetup-$dead-3.lnk")" \
    'C:\windows\notepad.exe' 'C:\windows\notepad.exe' "$E2E_SITE" ||
    fail "cannot write the user's shortcut"
# And one with our icon file's name that holds another picture.
mkdir -p "$(e2e_drive_c)/other"
echo "not our icon" >"$(e2e_drive_c)/other/禾岚物流网.ico"
"${U_PROBE[@]}" link "$(u_win_path "$U_DESKTOP/~HelanSetup-$dead-4.lnk")" \
    'C:\windows\system32\winebrowser.exe' 'C:\other\禾岚物流网.ico' "$E2E_SITE" ||
    fail "cannot write the shortcut with another icon"
e2e_expect_exit '/S' 0
[ -e "$U_DESKTOP/~HelanSetup-$dead-2.lnk" ] && fail "the leftover shortcut of ours stayed"
for n in 1 3 4; do
    [ -e "$U_DESKTOP/~HelanSetup-$dead-$n.lnk" ] || fail "a shortcut that is not ours (~HelanSetup-$dead-$n.lnk) was deleted"
done
u_log | grep -q "遗留的临时快捷方式 .*~HelanSetup-$dead-2.lnk：已删除" || fail "the log does not name the deleted leftover"
echo "ok: the leftover of ours is gone, the other stays"
