#!/usr/bin/env bash
# Unattended runs that are refused or fail, read by their whole exit code:
# - 87 for an unknown switch, an empty /LOG=, and a /D= that is relative,
#   quoted, not last, too long, names a device or holds a forbidden
#   character: nothing is written, and the log says why;
# - /LOG= into a folder that does not exist (its name quoted, for the
#   spaces), to a file held open, or as a relative name: the installation still succeeds, and the log is where it
#   can be (the default log says where the asked one could not be);
# - 1603 without a default browser: the icon file is there, no shortcut,
#   and the log says why; also for an install folder on a drive that does
#   not exist, a folder in the way of a shortcut, a file in the way of the
#   Start-menu folder;
# - 1603 from /UNINSTALL while a shortcut of ours is held open, shared or
#   not; once it is free, /UNINSTALL /S removes it and ends with 0;
# - /UNINSTALL without a record, with shortcuts that open our addresses with
#   the product icon, whose icons stand in the system folder, the Windows
#   folder, a shell folder holding nothing else, or nowhere (a relative
#   name): those icon files go, the folders and everything else in them
#   stay, and nothing beside the program goes.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"

# Refused: exit code 87 and nothing written.
long="C:\\$(printf 'a%.0s' $(seq 1 300))"
refused=(
    '/S /BOGUS'
    '/S /LOG='
    '/S /D=Apps\Helan'
    '/S /D="C:\Apps\Helan Silent"'
    '/S "/D=C:\Apps\Helan Silent"'
    '/S /D=C:\Apps\Helan /ALLUSERS'
    '/D=C:\Apps\Helan /S'
    "/S /D=$long"
    '/S /D=C:\Apps\a|b'
    '/S /D=C:\Apps\CON\x'
    '/S /D=C:\Apps\trailing dot.'
)
e2e_expect_exit '/UNINSTALL /S' 0  # Wine's first start in the prefix, out of the way
for line in "${refused[@]}"; do
    u_mark
    e2e_expect_exit "$line" 87
    check_eq "$(u_changed)" "" "files written by '$line'"
    u_log | grep -Eq '命令行有误|拒绝|什么也没有写入' || fail "the log does not say why '$line' was refused"
done
check_eq "$(u_ours)" "" "what the refused runs left"

# A refused line writes no file at any path its /LOG= names (winget puts the
# path in unquoted: "C:\log dir\x.log" is the file C:\log and a stray
# word); the refusal is in the default log.
while IFS='|' read -r line stray; do
    [ -n "$line" ] || continue
    rm -f "$U_LOG"
    e2e_expect_exit "$line" 87
    [ ! -e "$(e2e_drive_c)/$stray" ] || fail "'$line' wrote $stray"
    u_log | grep -q '命令行有误' || fail "the default log does not have the refusal of '$line'"
    u_log | grep -q '命令行有误，不写 /LOG= 的文件' || fail "the default log does not say the /LOG= file was not written"
    echo "ok: '$line': no $stray, the refusal in the default log"
done <<'CASES'
/S /LOG=C:\log dir\x.log|log
/S /BOGUS /LOG=C:\refused.log|refused.log
/S "/LOG=C:\refused two.log" /D=relative|refused two.log
/UNINSTALL /S /LOG=C:\removal.log /D=C:\x /S|removal.log
CASES
mkdir -p "$(e2e_drive_c)/log dir"
e2e_expect_exit '/S "/LOG=C:\log dir\x.log"' 0
u_log "$(e2e_drive_c)/log dir/x.log" | grep -q '静默安装：成功' || fail "the quoted log path with a space was not written"
rm -rf "$(e2e_drive_c)/log dir"
u_remove_all

# /NORESTART, which deployment templates add, changes nothing.
e2e_expect_exit '/S /NORESTART' 0
[ -f "$U_QUICK/禾岚物流网.ico" ] || fail "/S /NORESTART did not install"
e2e_expect_exit '/UNINSTALL /S /NORESTART' 0
check_eq "$(u_ours)" "" "what /UNINSTALL /S /NORESTART left"

# An installation for every user takes no folder that users control or the
# shell shows, and no network path: 1603, nothing written, the log says why.
while IFS='|' read -r folder reason; do
    [ -n "$folder" ] || continue
    u_mark
    e2e_expect_exit "/S /ALLUSERS /D=$folder" 1603
    check_eq "$(u_changed)" "" "files written by /S /ALLUSERS /D=$folder"
    u_log | grep -qF "$reason" || fail "the log does not say why $folder was refused: $(u_log | tail -n 3)"
done <<'CASES'
C:\users\Public\planted|为所有用户安装的目录不能是系统或用户的文件夹
C:\ProgramData\Microsoft\Windows\Start Menu\Programs\StartUp|为所有用户安装的目录不能是系统或用户的文件夹
C:\Apps\..\users\Public\Documents\x|为所有用户安装的目录不能是系统或用户的文件夹
C:\Program Files|为所有用户安装的目录不能是系统或用户的文件夹
\\server\share\x|为所有用户安装的目录不能是网络路径或设备路径
CASES
# A folder everyone may change (Wine gives a Unix folder of mode 0777 an
# access list that lets Everyone write) is refused for every user, by the
# nearest folder there is; once only its owner may change it, it is taken.
writable="$(e2e_drive_c)/Writable"
mkdir -p "$writable"
chmod 0777 "$writable"
e2e_expect_exit '/S /ALLUSERS /D=C:\Writable\Helan' 1603
u_log | grep -qF '为所有用户安装的目录必须只有管理员能更改，C:\Writable\ 可由 S-1-1-0 更改' ||
    fail "the log does not say who may change C:\\Writable: $(u_log | grep 静默安装)"
[ ! -e "$writable/Helan" ] || fail "the refused folder was made in C:\\Writable"
chmod 0755 "$writable"
e2e_expect_exit '/S /ALLUSERS /D=C:\Writable\Helan' 0
u_remove_all
rmdir "$writable"
# A link planted on the way to a shell folder is judged by what it leads to.
mkdir -p "$(e2e_drive_c)/Apps"
ln -sfn "$(e2e_drive_c)/users/Public" "$(e2e_drive_c)/Apps/link"
e2e_expect_exit '/S /ALLUSERS /D=C:\Apps\link\x' 1603
u_log | grep -qF '为所有用户安装的目录不能是系统或用户的文件夹' ||
    fail "the log does not refuse the link to C:\\users\\Public: $(u_log | grep 静默安装)"
[ ! -e "$(e2e_drive_c)/users/Public/x" ] || fail "the folder was made through the link"
rm "$(e2e_drive_c)/Apps/link"
rmdir "$(e2e_drive_c)/Apps"
# The same folder for the user alone is the user's to choose.
e2e_expect_exit '/S /D=C:\users\Public\planted' 0
u_remove_all

# /LOG= where it cannot be written: the run goes on, the default log says so.
e2e_expect_exit '/S /LOG="C:\no such folder\setup.log"' 0
u_log | grep -q '日志文件 C:\\no such folder\\setup.log 不可用' ||
    fail "the default log does not name the missing folder"
u_log | grep -q '静默安装：成功' || fail "the default log does not carry the run"
u_remove_all
echo old >"$(e2e_drive_c)/held.log"
u_hold hold 'C:\held.log'
e2e_expect_exit '/S /LOG=C:\held.log' 0
# Held by another run, the log goes to a fresh name beside it, which says so.
fresh=$(ls "$(e2e_drive_c)"/held-*.log | head -1)
[ -n "$fresh" ] || fail "no fresh log beside the held one"
u_log "$fresh" | grep -q '日志文件 C:\\held.log 不可用' || fail "the fresh log does not name the held log file"
u_log "$fresh" | grep -q '静默安装：成功' || fail "the fresh log does not carry the run"
rm -f "$fresh"
u_release
check_eq "$(cat "$(e2e_drive_c)/held.log")" old "the held log"
u_remove_all
# A relative name is taken from the folder the program was started in (the
# program itself makes its own folder current).
mkdir -p "$E2E_OUT/started-here"
(cd "$E2E_OUT/started-here" && e2e_expect_exit '/S /LOG=relative.log' 0)
u_log "$E2E_OUT/started-here/relative.log" | grep -q '静默安装：成功' ||
    fail "the relative log is not where the program was started"
[ ! -e "$(dirname "$E2E_EXE")/relative.log" ] || fail "the relative log went beside the program"
u_remove_all

# No default browser: 1603, the icon file, no shortcut, and the log says why.
"${HELAN_WINE_CMD[@]}" reg add 'HKCR\http\shell\open\command' /ve /t REG_SZ /d 'nothing here' /f >/dev/null
e2e_expect_exit '/S' 1603
cmp "$U_QUICK/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" || fail "icon file without a browser"
check_eq "$(find "$U_DESKTOP" -name '*.lnk' | wc -l)" 0 "shortcuts without a browser"
u_log | grep -q '静默安装：未找到默认浏览器，未写入快捷方式' || fail "the log does not say that no browser was found"
u_log | grep -q '程序结束，退出代码 1603' || fail "the log does not give the exit code 1603"
"${HELAN_WINE_CMD[@]}" reg add 'HKCR\http\shell\open\command' /ve /t REG_SZ \
    /d '"C:\windows\system32\winebrowser.exe" "%1"' /f >/dev/null
# Without shortcuts, the quick installation's folder is still known.
u_remove_all

# Something asked for cannot be made: 1603, and the log says which.
e2e_expect_exit '/S /D=Q:\No Such Drive\Helan' 1603
u_log | grep -q '静默安装：安装目录无法创建' || fail "the log does not say the folder could not be made"
mkdir "$U_DESKTOP/禾岚物流云管理.lnk"
e2e_expect_exit '/S' 1603
u_log | grep -q '静默安装：未能写入桌面快捷方式' || fail "the log does not say a shortcut is missing"
rmdir "$U_DESKTOP/禾岚物流云管理.lnk"
u_remove_all
touch "$U_PROGRAMS/禾岚物流网"
e2e_expect_exit '/S /STARTMENU' 1603
u_log | grep -q '静默安装：无法创建开始菜单文件夹' || fail "the log does not say the Start-menu folder is missing"
rm "$U_PROGRAMS/禾岚物流网"
u_remove_all

# A shortcut of ours held open: 1603, and the rest is removed all the same.
for mode in hold hold-shared; do
    e2e_expect_exit '/S' 0
    u_hold "$mode" "${U_DESKTOP_WIN}禾岚物流网.lnk"
    e2e_expect_exit '/UNINSTALL /S' 1603
    u_log | grep -q "禾岚物流网.lnk：无法" || fail "the log does not say what could not be removed ($mode)"
    # The listing stays (the quick installation's folder holds its copy), so
    # that the removal can be run again.
    check_eq "$(u_ours)" "$U_DESKTOP/禾岚物流网.lnk
$U_QUICK" "what is left while a shortcut is held ($mode)"
    check_eq "$(ls "$U_QUICK")" "Uninstall" "what the quick installation's folder holds ($mode)"
    u_release
    u_remove_all
done

# Our icon held open without sharing: it cannot be read, so it is a failure
# to retry (1603, the entry and the record kept), never "not ours" with 0.
e2e_expect_exit '/S /D=C:\Apps\Helan' 0
u_hold hold 'C:\Apps\Helan\禾岚物流网.ico'
e2e_expect_exit '/UNINSTALL /S' 1603
u_log | grep -q '禾岚物流网.ico：' || fail "the log does not name the held icon"
[ -f "$(e2e_drive_c)/Apps/Helan/禾岚物流网.ico" ] || fail "the held icon is gone"
"${HELAN_WINE_CMD[@]}" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\HelanSetup' >/dev/null 2>&1 ||
    fail "the entry went while our icon stays"
echo "ok: the held icon fails the removal, which keeps its entry"
u_release
e2e_expect_exit '/UNINSTALL /S' 0
[ -e "$(e2e_drive_c)/Apps/Helan" ] && fail "the install folder stayed after the retry"
echo "ok: the retry removes it all"

# Shortcuts that open our addresses with the product icon (as an earlier
# version wrote them, no record), whose icons stand in foreign places.
system32="$(e2e_drive_c)/windows/system32"
icon="$E2E_SOURCE/res/app_icon.ico"
cp "$icon" "$system32/禾岚物流网.ico"
cp "$icon" "$(e2e_drive_c)/windows/禾岚物流网.ico"
mkdir -p "$(e2e_drive_c)/dl"
cp "$E2E_EXE" "$(e2e_drive_c)/dl/HelanSetup.exe"
cp "$icon" "$(e2e_drive_c)/dl/禾岚物流网.ico"
ours_link() { "${U_PROBE[@]}" link "$(u_win_path "$1")" 'C:\windows\notepad.exe' "$2" "$3" || fail "cannot write $1"; }
ours_link "$U_DESKTOP/禾岚物流网.lnk" 'C:\windows\system32\禾岚物流网.ico' "$E2E_SITE"
ours_link "$U_DESKTOP/禾岚物流云管理.lnk" 'C:\windows\禾岚物流网.ico' "$E2E_PORTAL"
ours_link "$U_PUBLIC/禾岚物流网.lnk" '禾岚物流网.ico' "$E2E_SITE"
# A shell folder that holds nothing but the icon stays all the same.
documents="$(e2e_drive_c)/users/Public/Documents"
cp "$icon" "$documents/禾岚物流网.ico"
check_eq "$(ls -A "$documents")" "禾岚物流网.ico" "what the public documents folder holds"
ours_link "$U_PUBLIC/禾岚物流云管理.lnk" 'C:\users\Public\Documents\禾岚物流网.ico' "$E2E_PORTAL"
files_before=$(find "$system32" | wc -l)
U_SETUP_WIN='C:\dl\HelanSetup.exe' e2e_expect_exit '/UNINSTALL /S' 0
check_eq "$(find "$system32" | wc -l)" "$((files_before - 1))" "entries of the system folder after /UNINSTALL"
[ ! -e "$system32/禾岚物流网.ico" ] || fail "the icon file in the system folder stays"
[ ! -e "$(e2e_drive_c)/windows/禾岚物流网.ico" ] || fail "the icon file in the Windows folder stays"
[ -e "$(e2e_drive_c)/dl/禾岚物流网.ico" ] || fail "a relative icon path removed the file beside the program"
[ -d "$documents" ] || fail "the empty public documents folder was removed"
check_eq "$(ls -A "$documents")" "" "what is left in the public documents folder"
# A relative icon path names no file that could be compared: that shortcut
# is not known to be ours, and stays.
check_eq "$(u_ours)" "$U_PUBLIC/禾岚物流网.lnk
$(e2e_drive_c)/dl/禾岚物流网.ico" "what is left of ours"
