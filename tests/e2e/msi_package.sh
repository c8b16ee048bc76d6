#!/usr/bin/env bash
# HelanSetup.msi under Wine's msiexec, built here from this build's program
# and custom action (scripts/lib/msi.sh), twice: versions 1.0.0 and 1.0.1.
# - without INSTALLFOLDER: the quick installation for every user; with it,
#   that folder; each listed once in Apps & features (the program's entry;
#   the package's is hidden);
# - removal by msiexec /x {ProductCode}, by HelanSetup.exe /UNINSTALL /S and
#   from the entry (uninstaller --remove) each leave nothing: no file, no
#   entry, no registered package;
# - a repair (REINSTALL=ALL REINSTALLMODE=amus, as msiexec /fa) puts back what was deleted, the package's program file
#   included, and shows no window;
# - 1.0.1 over 1.0.0 replaces it; 1.0.0 over 1.0.1 ends with 1603 and the
#   launch condition, whose message the package holds;
# - an INSTALLFOLDER the program refuses, a full drive and a program of ours
#   already running end with 1603, nothing left, and the program's reason
#   in the package's log (/l*v).
# Not here: Wine's msiexec has no _MSIExecute mutex (two packages install at
# once), so the 1618 Windows Installer gives a second package cannot be
# seen; and Wine keeps no rights, so a standard user's refusal cannot be
# either.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
source "$(dirname "$0")/apps_and_features_lib.sh"
source "$E2E_SOURCE/scripts/lib/msi.sh"

for version in 1.0.0 1.0.1; do
    helan_msi_build "$E2E_EXE" "$E2E_BUILD/HelanSetupAction.dll" "$version" "$(e2e_drive_c)/helan-$version.msi" ||
        fail "building the package $version"
done
M_OLD='C:\helan-1.0.0.msi' M_NEW='C:\helan-1.0.1.msi'
M_OLD_CODE="{$(helan_msi_product_code 1.0.0)}" M_NEW_CODE="{$(helan_msi_product_code 1.0.1)}"
M_PAYLOAD="$(e2e_drive_c)/Program Files (x86)/HelanSetup"
M_LOG="$(e2e_drive_c)/msi.log"
[ "$M_OLD_CODE" != "$M_NEW_CODE" ] || fail "both versions have the ProductCode $M_OLD_CODE"

# m_expect 'ARGUMENTS' CODE: msiexec ARGUMENTS /qn, logged to C:\msi.log,
# ends with CODE (its whole exit code, through exit_code.exe).
m_expect() {
    local out status=0
    rm -f "$M_LOG"
    out=$("${U_PROBE[@]}" run "msiexec $1 /qn /l*v C:\\msi.log" | tr -d '\r') || status=$?
    [[ $out == exit=* ]] && [ "$status" -eq 0 ] || fail "no exit code for msiexec $1: $out"
    check_eq "${out#exit=}" "$2" "exit code of msiexec $1"
}
# The package's log, as UTF-8 (Wine writes it in the ANSI code page).
m_log() { af_text <"$M_LOG"; }
m_log_has() { m_log | grep -F -- "$1" >/dev/null || fail "the package's log lacks '$1'"; echo "ok: the package's log has '$1'"; }

# m_registered CODE: Windows Installer knows the product.
m_registered() {
    "${HELAN_WINE_CMD[@]}" reg query \
        "HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" >/dev/null 2>&1
}
m_packages() {
    local code
    for code in "$M_OLD_CODE" "$M_NEW_CODE"; do m_registered "$code" && echo "$code"; done
    return 0
}

# m_installed WHAT ICON_FOLDER_UNIX CODE: the installation for every user
# is there, listed once, with the package registered but hidden.
m_installed() {
    check_eq "$(af_list)" "HelanSetup|||禾岚物流网" "$1: Apps & features"
    [ -f "$2/禾岚物流网.ico" ] || fail "$1: no icon in $2"
    check_eq "$(find "$U_PUBLIC" -maxdepth 1 -name '*.lnk' | wc -l)" 2 "$1: shortcuts on the public desktop"
    check_eq "$(m_packages)" "$3" "$1: packages registered"
    check_eq "$(af_value HKLM UninstallString)" "\"C:\\windows\\禾岚物流网\\Uninstall\\AllUsers\\HelanSetup.exe\" /UNINSTALL" \
        "$1: the entry's UninstallString"
    [ -f "$M_PAYLOAD/HelanSetup.exe" ] || fail "$1: the package's program file is missing"
}
# m_clean WHAT: nothing of ours, no entry, no package, no program file of the package.
m_clean() {
    check_eq "$(u_ours)" "" "$1: what is left of ours"
    check_eq "$(af_list)" "" "$1: Apps & features"
    check_eq "$(af_copies)" "" "$1: copies and records"
    check_eq "$(m_packages)" "" "$1: packages registered"
    [ ! -e "$M_PAYLOAD" ] || fail "$1: $M_PAYLOAD is still there: $(ls -A "$M_PAYLOAD")"
    [ ! -e "$(e2e_drive_c)/Apps" ] || fail "$1: C:\\Apps is still there"
    echo "ok: $1: nothing left"
}

echo "== the quick installation, repaired, removed by msiexec /x"
m_expect "/i $M_NEW" 0
m_installed "quick" "$U_QUICK" "$M_NEW_CODE"
m_log_has 'HelanSetup: HelanSetup.exe 的退出代码：0'
rm -f "$U_QUICK/禾岚物流网.ico" "$U_PUBLIC"/*.lnk "$M_PAYLOAD/HelanSetup.exe"
u_watch_start
# What msiexec /fa sets; Wine's /f ends with 1 at once and repairs nothing.
m_expect "/i $M_NEW REINSTALL=ALL REINSTALLMODE=amus" 0
check_eq "$(u_watch_stop)" 0 "windows shown by the repair"
m_installed "repaired" "$U_QUICK" "$M_NEW_CODE"
m_expect "/x $M_NEW_CODE" 0
m_clean "msiexec /x"

echo "== INSTALLFOLDER, removed by HelanSetup.exe /UNINSTALL /S"
m_expect "/i $M_NEW INSTALLFOLDER=C:\\Apps\\禾岚物流网" 0
m_installed "INSTALLFOLDER" "$(e2e_drive_c)/Apps/禾岚物流网" "$M_NEW_CODE"
check_eq "$(af_value HKLM InstallLocation)" 'C:\Apps\禾岚物流网\' "the entry's InstallLocation"
e2e_expect_exit '/UNINSTALL /S' 0
m_clean "HelanSetup.exe /UNINSTALL /S"

echo "== removed from the entry in Apps & features"
m_expect "/i $M_NEW" 0
m_installed "for the entry" "$U_QUICK" "$M_NEW_CODE"
"${HELAN_WINE_CMD[@]}" uninstaller --remove HelanSetup >"$E2E_OUT/remove.out" 2>&1 &
remover=$!
E2E_PIDS+=("$remover")
for answer in ask tell; do
    window=$(e2e_find_window)
    e2e_dialog_key "$window" Return
    e2e_wait_for "$E2E_DEADLINE" "the $answer box to close" e2e_window_gone "$window"
done
wait "$remover" || fail "uninstaller --remove failed: $(cat "$E2E_OUT/remove.out")"
# The second phase removes the package once the first one has ended.
m_no_packages() { [ -z "$(m_packages)" ]; }
e2e_wait_for 60 "the package's removal after the entry's" m_no_packages
af_wait_gone "$U_QUICK"
af_wait_gone "$M_PAYLOAD"
m_clean "uninstaller --remove HelanSetup"

echo "== a major upgrade, and no downgrade"
m_expect "/i $M_OLD" 0
m_installed "1.0.0" "$U_QUICK" "$M_OLD_CODE"
m_expect "/i $M_NEW" 0
m_installed "1.0.1 over 1.0.0" "$U_QUICK" "$M_NEW_CODE"
m_expect "/i $M_OLD" 1603
# The launch condition stopped it, with its message (which Windows writes
# into the log and shows; Wine's msiexec does neither with /qn).
m_log_has 'LaunchConditions。返回值 0'
msiinfo export "$(e2e_drive_c)/helan-1.0.0.msi" LaunchCondition | grep -F \
    $'NOT HELANNEWERFOUND\t已安装更新版本的禾岚物流网，不能再安装这个较旧的版本（1.0.0）' >/dev/null ||
    fail "the package's launch condition has no message"
m_installed "1.0.0 refused over 1.0.1" "$U_QUICK" "$M_NEW_CODE"
m_expect "/x $M_NEW_CODE" 0
m_clean "the upgrade removed"

echo "== folders the program refuses"
# Each: INSTALLFOLDER, and what the program's log says (in the package's).
while IFS='|' read -r folder reason; do
    [ -n "$folder" ] || continue
    m_expect "/i $M_NEW \"INSTALLFOLDER=$folder\"" 1603
    m_log_has "$reason"
    m_log_has 'HelanSetup: HelanSetup.exe 的退出代码：'
    m_clean "INSTALLFOLDER=$folder"
done <<'CASES'
C:\Apps\CON|目录含有保留名称或以空格、句点结尾的名称，拒绝
C:\Apps\COM1.txt|目录含有保留名称或以空格、句点结尾的名称，拒绝
C:\Apps\a<b|目录含有 Windows 不允许的字符，拒绝
C:\Apps\a*b|目录含有 Windows 不允许的字符，拒绝
Apps\relative|/D= 的目录不是完整路径
CASES

echo "== another installation of ours is running"
e2e_start
m_expect "/i $M_NEW" 1603
m_log_has '另一个安装程序正在运行，什么也不写入，退出代码 1618'
kill "$E2E_PID" 2>/dev/null || true
wait "$E2E_PID" 2>/dev/null || true
m_clean "while the wizard ran"

echo "== a full drive"
tiny="$E2E_OUT/tiny"
mkdir -p "$tiny"
if ! mount -t tmpfs -o size=16k,mode=0777 helan-e2e-msi-tiny "$tiny" 2>/dev/null; then
    echo "SKIPPED: the full drive (cannot mount a tmpfs here: not root?); everything above passed"
    exit 77
fi
unmount_tiny() { umount "$tiny" 2>/dev/null; }
e2e_at_exit unmount_tiny
ln -sfn "$tiny" "$WINEPREFIX/dosdevices/t:"
m_expect "/i $M_NEW INSTALLFOLDER=T:\\Helan\\" 1603
m_log_has '写入图标文件 T:\Helan\禾岚物流网.ico'
check_eq "$(find "$tiny" -mindepth 1 | wc -l)" 0 "what the failed package left on the drive"
m_clean "a full drive"
