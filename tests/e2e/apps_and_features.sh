#!/usr/bin/env bash
# The entry in Apps & features, read by Wine's own uninstaller (as Settings
# lists it) and by reg query:
# - after /S it lists 禾岚物流网 once, with the copy of the program and the
#   record in the quick installation's folder; a second installation keeps
#   one entry;
# - QuietUninstallString, run through cmd, removes everything, the copy and
#   the record included, and the entry goes;
# - `uninstaller --remove` runs UninstallString, which asks, removes
#   everything and tells what it removed;
# - /ALLUSERS writes under HKLM; an installation for the user afterwards
#   joins that entry, and one for every user takes over the user's entry;
# - an installation without a browser (icon, no shortcut) is listed and
#   removable.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
source "$(dirname "$0")/apps_and_features_lib.sh"

check_eq "$(af_list)" "" "entries before any installation"

# /S: one entry for the user, naming the copy and the record beside it.
e2e_expect_exit '/S' 0
check_eq "$(af_list)" "HelanSetup|||禾岚物流网" "entries after /S"
af_query HKCU | tee "$E2E_OUT/entry-user.txt"
check_eq "$(af_query HKLM)" "" "the entry for every user after /S"
copy=$(af_value HKCU UninstallString)
[[ $copy == '"C:\windows\禾岚物流网\Uninstall\S-1-5-'*'\HelanSetup.exe" /UNINSTALL' ]] ||
    fail "UninstallString names no copy in the quick installation's folder: $copy"
check_eq "$(af_value HKCU QuietUninstallString)" "$copy /S" "QuietUninstallString"
check_eq "$(af_value HKCU DisplayIcon)" 'C:\windows\禾岚物流网\禾岚物流网.ico' "DisplayIcon"
check_eq "$(af_value HKCU InstallDate)" "$(date +%Y%m%d)" "InstallDate"
check_eq "$(af_copies | wc -l)" 2 "copies and records after /S"
cmp "$(af_copies | grep 'HelanSetup.exe$')" "$E2E_EXE" || fail "the copy is not the program"

# A second installation: the same single entry.
e2e_expect_exit '/S /STARTMENU' 0
check_eq "$(af_list)" "HelanSetup|||禾岚物流网" "entries after a second installation"
check_eq "$(af_copies | wc -l)" 2 "copies and records after a second installation"

# QuietUninstallString through cmd: everything goes, the copy included.
quiet=$(af_value HKCU QuietUninstallString)
"${U_PROBE[@]}" run "cmd /c \"$quiet\"" >"$E2E_OUT/quiet.out"
check_eq "$(tr -d '\r' <"$E2E_OUT/quiet.out")" "exit=0" "exit code of QuietUninstallString"
check_eq "$(af_list)" "" "entries after QuietUninstallString"
af_wait_gone "$U_QUICK"
check_eq "$(u_ours)" "" "what is left of ours after QuietUninstallString"
# The temporary copy that removed it goes at the next start of Windows.
temp_copies() { find "$(e2e_drive_c)/windows/temp" -maxdepth 2 -name HelanSetup.exe 2>/dev/null || true; }
[ -n "$(temp_copies)" ] || fail "no temporary copy ran the removal"
# (wineboot -r carries out what waits for the next start; it returns once done.)
"${HELAN_WINE_CMD[@]}" wineboot -r >/dev/null 2>&1
check_eq "$(temp_copies)" "" "temporary copies after a restart"

# uninstaller --remove runs UninstallString: it asks, removes, and tells.
e2e_expect_exit '/S' 0
"${HELAN_WINE_CMD[@]}" uninstaller --remove HelanSetup >"$E2E_OUT/remove.out" 2>&1 &
remover=$!
E2E_PIDS+=("$remover")
for answer in ask tell; do
    window=$(e2e_find_window)
    e2e_dialog_key "$window" Return
    e2e_wait_for "$E2E_DEADLINE" "the $answer box to close" e2e_window_gone "$window"
    echo "ok: answered the $answer box"
done
wait "$remover" || fail "uninstaller --remove failed: $(cat "$E2E_OUT/remove.out")"
check_eq "$(af_list)" "" "entries after uninstaller --remove"
af_wait_gone "$U_QUICK"
check_eq "$(u_ours)" "" "what is left of ours after uninstaller --remove"

# /ALLUSERS: under HKLM, the copy in its own folder.
e2e_expect_exit '/ALLUSERS /S' 0
af_query HKLM | tee "$E2E_OUT/entry-all-users.txt"
check_eq "$(af_query HKCU)" "" "the user's entry after /ALLUSERS /S"
check_eq "$(af_value HKLM UninstallString)" '"C:\windows\禾岚物流网\Uninstall\AllUsers\HelanSetup.exe" /UNINSTALL' \
    "UninstallString for every user"
# The user's installation joins the entry for every user.
e2e_expect_exit '/S /D=C:\Apps\Helan' 0
check_eq "$(af_list)" "HelanSetup|||禾岚物流网" "entries after an installation for the user"
check_eq "$(af_query HKCU)" "" "the user's entry beside the one for every user"
e2e_expect_exit '/UNINSTALL /S' 0
check_eq "$(af_list)" "" "entries after /UNINSTALL /S"
check_eq "$(u_ours)" "" "what is left of ours after both installations went"
[ ! -e "$(e2e_drive_c)/Apps" ] || fail "the folders the installation made stay"

# For the user first, then for every user: one entry, under HKLM.
e2e_expect_exit '/S' 0
e2e_expect_exit '/ALLUSERS /S' 0
check_eq "$(af_list)" "HelanSetup|||禾岚物流网" "entries after the user's, then every user's"
check_eq "$(af_query HKCU)" "" "the user's entry once every user's took it over"
check_eq "$(ls "$AF_USER_COPY_PARENT")" "AllUsers" "copy folders once every user's took the user's over"
u_remove_all
check_eq "$(af_list)" "" "entries after removal"

# No browser: the icon but no shortcut, listed all the same, and removable.
"${HELAN_WINE_CMD[@]}" reg add 'HKCR\http\shell\open\command' /ve /t REG_SZ /d 'nothing here' /f >/dev/null
e2e_expect_exit '/S' 1603
check_eq "$(af_list)" "HelanSetup|||禾岚物流网" "entries after an installation without a browser"
[ -f "$U_QUICK/禾岚物流网.ico" ] || fail "no icon file without a browser"
u_remove_all
check_eq "$(af_list)" "" "entries after removing the installation without a browser"
check_eq "$(af_copies)" "" "copies and records left"
