#!/usr/bin/env bash
# Links planted at every file an elevated silent run writes: the log, the
# icon and both shortcuts, each kind of link (links at the temporary names
# are the checked writer's own test, win.safe_file_test). The run replaces each link by its own file, never writes through
# one, and the files the links point at stay exactly as they were.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
victims="$(e2e_drive_c)/victims"
mkdir -p "$victims" "$(e2e_drive_c)/Linked"
for v in log icon site portal; do echo "victim $v" >"$victims/$v.txt"; done
temp="$(e2e_drive_c)/users/$U_USER/Temp"
mkdir -p "$temp"
ln -s "$victims/log.txt" "$temp/HelanSetup.log"
ln "$victims/icon.txt" "$(e2e_drive_c)/Linked/禾岚物流网.ico"
ln -s "$victims/site.txt" "$U_DESKTOP/禾岚物流网.lnk"
ln "$victims/portal.txt" "$U_DESKTOP/禾岚物流云管理.lnk"
u_mark
e2e_expect_exit '/S /D=C:\Linked\' 0
for v in log icon site portal; do
    check_eq "$(cat "$victims/$v.txt")" "victim $v" "the file the $v link points at"
done
check_eq "$(stat -c %h "$victims/icon.txt")" 1 "names of the icon link's target"
check_eq "$(stat -c %h "$victims/portal.txt")" 1 "names of the portal link's target"
for f in "$(e2e_drive_c)/Linked/禾岚物流网.ico" "$U_DESKTOP/禾岚物流网.lnk" "$U_DESKTOP/禾岚物流云管理.lnk"; do
    [ -L "$f" ] && fail "$f is still a link"
done
cmp "$(e2e_drive_c)/Linked/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" || fail "the icon is not the program's"
u_check_links "$U_DESKTOP" "$U_DESKTOP_WIN" 'C:\Linked\'
# The log did not follow its link: it went to a fresh name, which says why.
log=$(ls "$temp"/HelanSetup-*.log | head -1)
[ -n "$log" ] || fail "no fresh log beside the linked one"
u_log "$log" | grep -q 'HelanSetup.log 不可用' || fail "the fresh log does not say why"
echo "ok: the log went to $(basename "$log") and says why"
check_eq "$(find "$U_DESKTOP" "$(e2e_drive_c)/Linked" -name '~HelanSetup-*' | wc -l)" 0 "temporary files left"
