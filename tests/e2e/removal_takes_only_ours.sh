#!/usr/bin/env bash
# Removal takes only what the installations made:
# - an empty C:\Tools that was there before an installation into it stays;
# - a desktop shortcut 禾岚物流网.lnk that starts notepad with C:\notes.txt,
#   its icon C:\Other\禾岚物流网.ico (not our icon), both stay, with the
#   record and without one;
# - a shell folder, named through "..", through a drive letter that stands
#   for the profile, or through its 8.3 short name, is never deleted: not
#   when an installation went into it, and not by the search without a
#   record when it holds nothing but our icon;
# - a folder an installation made that holds a file of the user's stays,
#   logged once;
# - a record given lines that name empty folders of the system and a copy
#   of our shortcut in Documents: removal drops those lines, and everything
#   they name stays;
# - a record given lines that name empty folders the installation never
#   made, as its install folder and the folders of its icons: they stay.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
source "$(dirname "$0")/apps_and_features_lib.sh"

# C:\Tools existed, empty: it stays, empty.
mkdir "$(e2e_drive_c)/Tools"
e2e_expect_exit '/S /D=C:\Tools' 0
[ -f "$(e2e_drive_c)/Tools/禾岚物流网.ico" ] || fail "no icon in C:\\Tools"
u_remove_all
[ -d "$(e2e_drive_c)/Tools" ] || fail "C:\\Tools, there before the installation, was deleted"
check_eq "$(ls -A "$(e2e_drive_c)/Tools")" "" "what is left in C:\\Tools"
rmdir "$(e2e_drive_c)/Tools"

# A folder an installation made that holds a file of the user's stays, and
# the log says why once.
e2e_expect_exit '/S /D=C:\Apps\Kept' 0
printf 'mine' >"$(e2e_drive_c)/Apps/Kept/notes.txt"
e2e_expect_exit '/UNINSTALL /S' 0
check_eq "$(cat "$(e2e_drive_c)/Apps/Kept/notes.txt")" mine "the user's file in the install folder"
check_eq "$(u_log | grep -cF 'C:\Apps\Kept\：文件夹不为空，保留')" 1 "times the log gives the kept folder's verdict"
rm -rf "$(e2e_drive_c)/Apps"

# A tampered record: lines added before its "End" name empty folders of
# the system (in the Windows folder and out of it) and a copy of our own
# shortcut in Documents, with our target and address.
e2e_expect_exit '/S' 0
record=$(af_copies | grep -F record.txt)
[ -n "$record" ] || fail "no record after /S"
docs="$(e2e_drive_c)/users/$U_USER/Documents"
cp "$U_DESKTOP/禾岚物流网.lnk" "$docs/禾岚物流网.lnk"
tampered=(windows/Logs windows/Tasks windows/Help windows/system32/Tasks windows/system32/spool/printers
    "Program Files/Common Files/Microsoft Shared/TextConv" "users/$U_USER/AppData/Roaming/Microsoft/Windows/Themes")
made=()
for folder in "${tampered[@]}"; do
    if [ ! -e "$(e2e_drive_c)/$folder" ]; then mkdir -p "$(e2e_drive_c)/$folder"; made+=("$folder"); fi
    [ -z "$(ls -A "$(e2e_drive_c)/$folder")" ] || fail "C:/$folder is not empty: the case needs an empty folder"
done
{
    iconv -f UTF-16 -t UTF-8 "$record" | tr -d '\r' | grep -vx End
    for folder in "${tampered[@]}"; do printf 'Folder=%s\\\n' "$(u_win_path "$(e2e_drive_c)/$folder")"; done
    shortcut=$(iconv -f UTF-16 -t UTF-8 "$record" | tr -d '\r' | grep -F "Shortcut=${U_DESKTOP_WIN}禾岚物流网.lnk")
    [ -n "$shortcut" ] || fail "the record names no desktop shortcut"
    printf '%s\n' "${shortcut/"$U_DESKTOP_WIN"/"C:\\users\\$U_USER\\Documents\\"}"
    echo End
} | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE >"$E2E_OUT/record"
{ printf '\xff\xfe'; cat "$E2E_OUT/record"; } >"$record"
e2e_expect_exit '/UNINSTALL /S' 0
for folder in "${tampered[@]}"; do
    [ -d "$(e2e_drive_c)/$folder" ] || fail "C:/$folder, named by a tampered record, was deleted"
done
[ -f "$docs/禾岚物流网.lnk" ] || fail "the shortcut in Documents, named by a tampered record, was deleted"
u_log | grep -qF "${U_DESKTOP_WIN%Desktop\\}Documents\\禾岚物流网.lnk 不是安装会建的位置，略过" ||
    fail "the log does not name the dropped shortcut line"
check_eq "$(u_ours | grep -vF "$docs/")" "" "what is left of ours after removal by the tampered record"
rm -f "$docs/禾岚物流网.lnk"
for folder in "${made[@]}"; do rmdir "$(e2e_drive_c)/$folder"; done
echo "ok: a tampered record deletes nothing it could not have made"

# A tampered record that names folders the installation never made: C:\Tools
# and C:\Tools\Mine (there before, now named as the install folder and its
# parent), and Documents\Keep and Documents\Empty (named as the folders of
# recorded icons); one of them with an identity made up for it. All are
# empty, and all stay: the record cannot show that the installation made
# them. The quick installation's own folder still goes.
e2e_expect_exit '/S' 0
record=$(af_copies | grep -F record.txt)
[ -n "$record" ] || fail "no record after /S"
before_made=("Tools/Mine" "users/$U_USER/Documents/Keep" "users/$U_USER/Documents/Empty")
for folder in "${before_made[@]}"; do mkdir -p "$(e2e_drive_c)/$folder"; done
docs_win="C:\\users\\$U_USER\\Documents"
{
    iconv -f UTF-16 -t UTF-8 "$record" | tr -d '\r' | grep -vx End | grep -v '^InstallFolder='
    printf '%s\n' 'InstallFolder=C:\Tools\Mine\' 'Folder=C:\Tools\' 'Folder=C:\Tools\Mine\' \
        "Folder=$docs_win\\Keep\\" "Folder=$docs_win\\Empty\\" \
        "Icon=$docs_win\\Keep\\禾岚物流网.ico" "Icon=$docs_win\\Empty\\禾岚物流网.ico"
    printf 'Made=C:\\Tools\\Mine\\\t%s\n' 00C0FFEE-1234
    echo End
} | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE >"$E2E_OUT/record"
{ printf '\xff\xfe'; cat "$E2E_OUT/record"; } >"$record"
e2e_expect_exit '/UNINSTALL /S' 0
for folder in Tools "${before_made[@]}"; do
    [ -d "$(e2e_drive_c)/$folder" ] || fail "C:/$folder, which the installation did not make, was deleted"
done
u_log | grep -qF 'C:\Tools\Mine\：安装记录不能证明它是安装时新建的' ||
    fail "the log does not say why C:\\Tools\\Mine stays"
[ ! -e "$U_QUICK" ] || fail "the quick installation's folder, which it made, stays"
rm -rf "$(e2e_drive_c)/Tools" "$(e2e_drive_c)/users/$U_USER/Documents/Keep" "$(e2e_drive_c)/users/$U_USER/Documents/Empty"
echo "ok: a tampered record deletes no folder the installation did not make"

# A foreign shortcut of our name, in place of ours, with an icon of our name.
foreign() {
    mkdir -p "$(e2e_drive_c)/Other"
    printf 'not our icon' >"$(e2e_drive_c)/Other/禾岚物流网.ico"
    rm -f "$U_DESKTOP/禾岚物流网.lnk"
    "${U_PROBE[@]}" link "${U_DESKTOP_WIN}禾岚物流网.lnk" 'C:\windows\system32\notepad.exe' \
        'C:\Other\禾岚物流网.ico' 'C:\notes.txt' || fail "cannot write the foreign shortcut"
}
foreign_stays() {
    [ -f "$U_DESKTOP/禾岚物流网.lnk" ] || fail "the foreign shortcut was deleted ($1)"
    check_eq "$(cat "$(e2e_drive_c)/Other/禾岚物流网.ico")" "not our icon" "the foreign icon file ($1)"
    check_eq "$(e2e_lnk_info "${U_DESKTOP_WIN}禾岚物流网.lnk" | grep '^arguments=')" 'arguments=C:\notes.txt' \
        "the foreign shortcut's arguments ($1)"
}
e2e_expect_exit '/S' 0
foreign
e2e_expect_exit '/UNINSTALL /S' 0
foreign_stays "with the record"
check_eq "$(af_list)" "" "entries after the removal"
[ ! -e "$U_QUICK" ] || fail "the quick installation's folder stays"
# Without a record, as an earlier version left it: the search is no bolder.
e2e_expect_exit '/UNINSTALL /S' 0
foreign_stays "without a record"
rm -rf "$U_DESKTOP/禾岚物流网.lnk" "$(e2e_drive_c)/Other"

# Three spellings of shell folders: through "..", through a drive letter
# that stands for the profile folder, through an 8.3 short name.
user_dir="$(e2e_drive_c)/users/$U_USER"
letter=
for l in p q r s t u v w x y; do [ -e "$WINEPREFIX/dosdevices/$l:" ] || { letter=$l; break; }; done
[ -n "$letter" ] || fail "no free drive letter"
ln -s "$user_dir" "$WINEPREFIX/dosdevices/$letter:"
short_name=$("${HELAN_WINE_CMD[@]}" cmd /c "dir /x C:\\users\\$U_USER" 2>/dev/null | tr -d '\r' |
    awk '$NF == "Documents" && $(NF-1) ~ /~/ { print $(NF-1) }')
short="C:\\users\\$U_USER\\$short_name"
[[ $short == *'~'* ]] || fail "no 8.3 name for Documents: '$short'"
echo "ok: Documents is also $short"
# Each: the folder, how the installation's /D= takes it (0; 87 where the
# spelling itself is refused, and a quick installation comes first; "-"
# for none: while a drive letter stands for the profile, Wine names every
# file under it through that letter, so removal takes the desktop's
# shortcuts for links and leaves them), the spelling.
spellings=(
    "Desktop|87|C:\\users\\$U_USER\\nothing\\..\\Desktop"
    "Documents|0|$short"
    "Documents|-|${letter^^}:\\Documents"
    "Downloads|-|${letter^^}:\\Downloads"
)
rm "$WINEPREFIX/dosdevices/$letter:"
for row in "${spellings[@]}"; do
    IFS='|' read -r folder install spelling <<<"$row"
    # An installation (into it, where that is taken), removed by its record
    # with the spelling given to /UNINSTALL too.
    if [ "$install" != - ]; then
        e2e_expect_exit "/S /D=$spelling" "$install"
        [ "$install" = 0 ] || e2e_expect_exit '/S' 0
        e2e_expect_exit "/UNINSTALL /S /D=$spelling" 0
        [ -d "$user_dir/$folder" ] || fail "$folder was deleted after an installation into $spelling"
        check_eq "$(u_ours)" "" "what is left of ours after installing into $spelling"
    else
        ln -sfn "$user_dir" "$WINEPREFIX/dosdevices/$letter:"
    fi
    # No record, the folder holding our icon alone, named with /D=.
    cp "$E2E_SOURCE/res/app_icon.ico" "$user_dir/$folder/禾岚物流网.ico"
    e2e_expect_exit "/UNINSTALL /S /D=$spelling" 0
    [ -d "$user_dir/$folder" ] || fail "$folder was deleted by /UNINSTALL /S /D=$spelling"
    echo "ok: $folder stays, named $spelling"
    rm -f "$user_dir/$folder/禾岚物流网.ico"
done

# Removal's /D= passes the installation's checks.
for bad in 'C:\a<b' 'C:\CON' '\\server\share\x' "C:\\$(printf 'a%.0s' $(seq 1 300))"; do
    e2e_expect_exit "/UNINSTALL /S /D=$bad" 87
done
