#!/usr/bin/env bash
# Removal takes only what the installations made:
# - an empty C:\Tools that was there before an installation into it stays;
# - a desktop shortcut 禾岚物流网.lnk that starts notepad with C:\notes.txt,
#   its icon C:\Other\禾岚物流网.ico (not our icon), both stay, with the
#   record and without one;
# - a shell folder, named through "..", through a drive letter that stands
#   for the profile, or through its 8.3 short name, is never deleted: not
#   when an installation went into it, and not by the search without a
#   record when it holds nothing but our icon.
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
