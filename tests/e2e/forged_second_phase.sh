#!/usr/bin/env bash
# A removal's second phase runs only for the installed copy's first phase,
# which started it and waits for it. Another program that starts the
# program with handles of its own and /REMOVALCOPY= (the downloaded
# program, the installed copy itself, or a copy it put into the Windows
# folder's Temp) gets 87 and no report; nothing is removed, and the run
# writes a log of its own. The installed copy's own removal still works.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
source "$(dirname "$0")/apps_and_features_lib.sh"

e2e_expect_exit '/S' 0
installed=$(u_ours)
copy=$(af_installed_copy)
[[ $copy == 'C:\windows\禾岚物流网\Uninstall\'*'\HelanSetup.exe' ]] || fail "no installed copy: $copy"
temp_copy="$(e2e_drive_c)/windows/Temp/HelanSetup-4242"
mkdir -p "$temp_copy"
cp "$E2E_EXE" "$temp_copy/HelanSetup.exe"

for program in "$U_SETUP_WIN" "$copy" 'C:\windows\Temp\HelanSetup-4242\HelanSetup.exe'; do
    echo "== forged: $program"
    out=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/safety_probe.exe" forge "$program" | tr -d '\r')
    check_eq "$(head -1 <<<"$out")" "exit=87" "exit code of the forged second phase"
    check_eq "$(tail -1 <<<"$out")" "report=none" "what the forged second phase reported"
    check_eq "$(u_ours)" "$installed" "what is installed after the forged second phase"
    check_eq "$(af_list)" "HelanSetup|||禾岚物流网" "entries after the forged second phase"
    # Its own log, from its first line: not the silent installation's.
    u_log | grep -q '不是已安装的卸载程序副本为本程序启动的删除第二阶段' || fail "the log does not refuse it"
    u_log | grep -q '静默安装' && fail "the forged run appended to the installation's log"
    echo "ok: its log is its own"
done
rm -rf "$temp_copy"

# The installed copy's removal: both phases, everything goes.
U_SETUP_WIN=$copy e2e_expect_exit '/UNINSTALL /S' 0
check_eq "$(af_list)" "" "entries after the installed copy's removal"
af_wait_gone "$U_QUICK"
check_eq "$(u_ours)" "" "what is left of ours after the installed copy's removal"
