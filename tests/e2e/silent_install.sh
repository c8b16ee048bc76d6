#!/usr/bin/env bash
# Unattended installation and removal as deployment tools run them, read by
# their whole exit code:
# - /UNINSTALL /S with nothing installed: 0, nothing touched;
# - /S: the quick installation, 0, and no window is shown while it runs
#   (the same watch sees the windows of an interactive start);
# - /S /D=<folder with spaces>, and a GBK one: installed there;
# - /ALLUSERS /S: the shortcuts on every user's desktop;
# - /S /STARTMENU (and with /ALLUSERS): also the Start-menu folder 禾岚物流网
#   with both shortcuts;
# after each, /UNINSTALL /S ends with 0 and leaves nothing of ours (a
# read-only shortcut of ours included). A file the user put into the install
# folder keeps it; shortcuts of our names that are not ours, and a
# Start-menu folder of our name holding a file of the user's, stay as they
# were.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"

# Nothing installed: nothing to remove, and nothing is touched.
u_mark
e2e_expect_exit '/UNINSTALL /S' 0
check_eq "$(u_changed)" "" "files changed by /UNINSTALL /S with nothing installed"
u_log | grep -q '删除结果：没有找到需要删除的内容。' || fail "the log does not end the removal"

# /S: the quick installation, without a window.
u_watch_start
e2e_expect_exit '/S' 0
check_eq "$(u_watch_stop)" 0 "windows shown during /S"
cmp "$U_QUICK/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" || fail "icon file of the quick installation"
u_check_links "$U_DESKTOP" "$U_DESKTOP_WIN" "$U_QUICK_WIN"
u_log | grep -q '静默安装：成功' || fail "the log does not say the installation succeeded"
u_log | grep -q '程序结束，退出代码 0' || fail "the log does not give the exit code"
# Read-only keeps no shortcut of ours.
chmod a-w "$U_DESKTOP/禾岚物流网.lnk"
u_remove_all

# The watch does see a window: an interactive start shows its message box.
u_watch_start
"${U_PROBE[@]}" run "\"$U_SETUP_WIN\" /?" >"$E2E_OUT/help.out" &
help=$!
E2E_PIDS+=("$help")
E2E_WINDOW=$(e2e_find_window)
e2e_dialog_key "$E2E_WINDOW" Return
wait "$help"
shown=$(u_watch_stop)
[ "$shown" -gt 0 ] || fail "the watch saw no window of an interactive start"
echo "ok: the watch saw $shown windows mapped by an interactive start"
check_eq "$(tr -d '\r' <"$E2E_OUT/help.out")" "exit=0" "exit code of /? after its message box"

# /D=: a custom folder with spaces, made with its parent.
e2e_expect_exit '/S /D=C:\Apps\Helan Silent' 0
cmp "$(e2e_drive_c)/Apps/Helan Silent/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" ||
    fail "icon file in the custom folder"
u_check_links "$U_DESKTOP" "$U_DESKTOP_WIN" 'C:\Apps\Helan Silent\'
# The quick installation's folder holds the program's copy now, and
# nothing of an installation.
check_eq "$(ls "$U_QUICK")" "Uninstall" "what the quick installation's folder holds after a custom one"
echo "kept" >"$(e2e_drive_c)/Apps/Helan Silent/notes.txt"
u_remove_all
check_eq "$(ls "$(e2e_drive_c)/Apps/Helan Silent")" "notes.txt" "the install folder with the user's file"
rm "$(e2e_drive_c)/Apps/Helan Silent/notes.txt"
# Again: the record went with the removal, and a folder that holds no icon
# of ours is nobody's to remove, even named with /D=.
e2e_expect_exit '/UNINSTALL /S /D=C:\Apps\Helan Silent' 0
[ -d "$(e2e_drive_c)/Apps/Helan Silent" ] || fail "an empty folder no record names was removed"
rmdir "$(e2e_drive_c)/Apps/Helan Silent"

# A GBK folder whose name ends in the trail byte 0x5C (淺), and a space.
e2e_expect_exit '/S /D=C:\下载\淺 安装' 0
cmp "$(e2e_drive_c)/下载/淺 安装/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" || fail "icon file in the GBK folder"
u_check_link "${U_DESKTOP_WIN}禾岚物流网.lnk" "$E2E_SITE" 'C:\下载\淺 安装\禾岚物流网.ico'
u_remove_all
check_eq "$(ls "$(e2e_drive_c)/下载")" "" "what is left in the folder above the GBK install folder"

# /ALLUSERS, before /S: every user's desktop, not the user's.
e2e_expect_exit '/ALLUSERS /S' 0
u_check_links "$U_PUBLIC" "$U_PUBLIC_WIN" "$U_QUICK_WIN"
check_eq "$(find "$U_DESKTOP" -name '*.lnk' | wc -l)" 0 "shortcuts on the user's desktop with /ALLUSERS"
u_remove_all

# /STARTMENU: the desktop and a Start-menu folder, the user's or every user's.
e2e_expect_exit '/s /startmenu' 0
u_check_links "$U_DESKTOP" "$U_DESKTOP_WIN" "$U_QUICK_WIN"
u_check_links "$U_PROGRAMS/禾岚物流网" "${U_PROGRAMS_WIN}禾岚物流网\\" "$U_QUICK_WIN"
check_eq "$(ls "$U_PROGRAMS/禾岚物流网" | wc -l)" 2 "files in the Start-menu folder"
u_remove_all
e2e_expect_exit '/STARTMENU /ALLUSERS /VERYSILENT' 0
u_check_links "$U_PUBLIC" "$U_PUBLIC_WIN" "$U_QUICK_WIN"
u_check_links "$U_COMMON_PROGRAMS/禾岚物流网" "${U_COMMON_PROGRAMS_WIN}禾岚物流网\\" "$U_QUICK_WIN"
[ ! -e "$U_PROGRAMS/禾岚物流网" ] || fail "the user's Start-menu folder was made with /ALLUSERS"
u_remove_all

# Not ours: shortcuts of our names to another program with another icon, and
# a Start-menu folder of our name with a file of the user's.
u_foreign_link "$U_DESKTOP/禾岚物流网.lnk" 'C:\windows\notepad.exe' 'C:\windows\notepad.exe'
u_foreign_link "$U_PUBLIC/禾岚物流云管理.lnk" 'C:\windows\notepad.exe' 'C:\windows\禾岚物流网.png'
mkdir -p "$U_PROGRAMS/禾岚物流网"
echo "the user's" >"$U_PROGRAMS/禾岚物流网/readme.txt"
before=$(cd "$(e2e_drive_c)" && md5sum "${U_DESKTOP#"$(e2e_drive_c)/"}/禾岚物流网.lnk" \
    "${U_PUBLIC#"$(e2e_drive_c)/"}/禾岚物流云管理.lnk" "${U_PROGRAMS#"$(e2e_drive_c)/"}/禾岚物流网/readme.txt")
e2e_expect_exit '/UNINSTALL /S' 0
after=$(cd "$(e2e_drive_c)" && md5sum "${U_DESKTOP#"$(e2e_drive_c)/"}/禾岚物流网.lnk" \
    "${U_PUBLIC#"$(e2e_drive_c)/"}/禾岚物流云管理.lnk" "${U_PROGRAMS#"$(e2e_drive_c)/"}/禾岚物流网/readme.txt")
check_eq "$after" "$before" "files of our names that are not ours, after /UNINSTALL /S"
u_log | grep -q '不是本程序所建或已被改动，保留' || fail "the log does not say why a shortcut stays"
u_log | grep -qF 'Programs\禾岚物流网\：不是本程序所建或已被改动，保留' ||
    fail "the log does not say why the Start-menu folder stays"
