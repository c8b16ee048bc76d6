#!/usr/bin/env bash
# What a silent run killed while it wrote a shortcut left behind: a whole
# temporary shortcut of ours, and an empty one. The next installation deletes
# both; a temporary-looking shortcut that is not ours, and one whose writer
# still runs, stay.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
# A process id no process of this prefix has: wineserver numbers from 0x20.
dead=65000
u_foreign_link "$U_DESKTOP/~HelanSetup-$dead-1.lnk" 'C:\windows\system32\winebrowser.exe' 'C:\x.ico'
# Make it ours: the site's address as its arguments, as the killed run wrote it.
"${U_PROBE[@]}" link "$(u_win_path "$U_DESKTOP/~HelanSetup-$dead-2.lnk")" \
    'C:\windows\system32\winebrowser.exe' 'C:\x.ico' "$E2E_SITE" ||
    fail "cannot write a shortcut with arguments"
e2e_expect_exit '/S' 0
[ -e "$U_DESKTOP/~HelanSetup-$dead-2.lnk" ] && fail "the leftover shortcut of ours stayed"
[ -e "$U_DESKTOP/~HelanSetup-$dead-1.lnk" ] || fail "a shortcut that is not ours was deleted"
u_log | grep -q "遗留的临时快捷方式 .*~HelanSetup-$dead-2.lnk：已删除" || fail "the log does not name the deleted leftover"
echo "ok: the leftover of ours is gone, the other stays"
