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
# - a repair and an upgrade install where the first installation did: an
#   INSTALLFOLDER given to them (a public folder, the Startup folder, a
#   share) is ignored, and the package's log says so;
# - an INSTALLFOLDER the program refuses (for every user also a folder users
#   control, a shell folder, a share), a full drive and a program of ours
#   already running end with 1603, nothing left, and the program's reason
#   in the package's log (/l*v);
# - HelanSetup.exe's removal leaves alone what is not ours in every respect:
#   another vendor's package with our UpgradeCode, a user's package of ours,
#   a product a forged UpgradeCodes value names;
# - a package removal that fails (its cached package deleted) fails the
#   downloaded exe's removal and the copy's, and the entry, the copy and the
#   record stay for a retry;
# - msiexec /x HELANPROGRAMREMOVED=1 and msiexec /x without the package's
#   program file still leave nothing;
# - a package that fails after the program installed takes the installation
#   back (its rollback).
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
    ! "${HELAN_WINE_CMD[@]}" reg query 'HKLM\Software\Wow6432Node\HelanSetup.msi' >/dev/null 2>&1 ||
        fail "$1: the package's remembered folder is still in the registry"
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

echo "== a repair and an upgrade keep the folder; INSTALLFOLDER given to them is ignored"
M_APPS="$(e2e_drive_c)/Apps/禾岚物流网"
m_in_apps() {
    m_installed "$1" "$M_APPS" "$2"
    check_eq "$(af_value HKLM InstallLocation)" 'C:\Apps\禾岚物流网\' "$1: the entry's InstallLocation"
    [ ! -e "$U_QUICK/禾岚物流网.ico" ] || fail "$1: an icon in the quick installation's folder too"
}
m_expect "/i $M_OLD INSTALLFOLDER=C:\\Apps\\禾岚物流网" 0
m_in_apps "1.0.0 in C:\\Apps" "$M_OLD_CODE"
m_expect "/i $M_OLD REINSTALL=ALL REINSTALLMODE=amus" 0
m_log_has '安装包记住的安装目录：C:\Apps\禾岚物流网'
m_in_apps "repaired without INSTALLFOLDER" "$M_OLD_CODE"
startup="$(e2e_drive_c)/ProgramData/Microsoft/Windows/Start Menu/Programs/StartUp"
for folder in 'C:\users\Public\planted' 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\StartUp' \
    '\\server\share\x'; do
    m_expect "/i $M_OLD REINSTALL=ALL REINSTALLMODE=amus \"INSTALLFOLDER=$folder\"" 0
    m_log_has "修复或更改时不采用 INSTALLFOLDER=$folder"
    m_in_apps "repaired with INSTALLFOLDER=$folder" "$M_OLD_CODE"
    [ ! -e "$(e2e_drive_c)/users/Public/planted" ] || fail "the repair made C:\\users\\Public\\planted"
    [ ! -e "$startup/禾岚物流网.ico" ] || fail "the repair wrote the icon into the Startup folder"
done
m_expect "/i $M_NEW" 0
m_log_has '安装包记住的安装目录：C:\Apps\禾岚物流网'
m_in_apps "1.0.1 over 1.0.0, without INSTALLFOLDER" "$M_NEW_CODE"
m_expect "/x $M_NEW_CODE" 0
m_clean "the remembered folder removed"
# A package of an earlier release remembers nothing (no Registry row): the
# upgrade takes the folder the program's entry names.
cp "$(e2e_drive_c)/helan-1.0.0.msi" "$(e2e_drive_c)/forgetful-1.0.0.msi"
msibuild "$(e2e_drive_c)/forgetful-1.0.0.msi" -q "DELETE FROM \`Registry\` WHERE \`Registry\`='RememberFolder'" ||
    fail "making the package that remembers nothing"
m_expect "/i C:\\forgetful-1.0.0.msi INSTALLFOLDER=C:\\Apps\\禾岚物流网" 0
m_in_apps "1.0.0 that remembers nothing, in C:\\Apps" "$M_OLD_CODE"
m_expect "/i $M_NEW" 0
m_log_has '安装包没有记住安装目录，沿用“应用和功能”条目的：C:\Apps\禾岚物流网\'
m_in_apps "1.0.1 over the 1.0.0 that remembers nothing" "$M_NEW_CODE"
m_expect "/x $M_NEW_CODE" 0
m_clean "the upgrade from a package that remembers nothing, removed"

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
C:\users\Public\planted|为所有用户安装的目录不能是系统或用户的文件夹
C:\ProgramData\Microsoft\Windows\Start Menu\Programs\StartUp|为所有用户安装的目录不能是系统或用户的文件夹
\\server\share\x|为所有用户安装的目录不能是网络路径或设备路径
C:\Apps\CON|目录含有保留名称或以空格、句点结尾的名称，拒绝
C:\Apps\COM1.txt|目录含有保留名称或以空格、句点结尾的名称，拒绝
C:\Apps\a<b|目录含有 Windows 不允许的字符，拒绝
C:\Apps\a*b|目录含有 Windows 不允许的字符，拒绝
Apps\relative|/D= 的目录不是完整路径
CASES

[ ! -e "$(e2e_drive_c)/users/Public/planted" ] || fail "a refused INSTALLFOLDER was made"

# m_variant FROM TO 'QUERY'...: a copy of package FROM with the tables changed.
m_variant() {
    local from=$1 to=$2 query
    shift 2
    cp "$(e2e_drive_c)/$from" "$(e2e_drive_c)/$to"
    for query in "$@"; do msibuild "$(e2e_drive_c)/$to" -q "$query" || fail "changing $to: $query"; done
}
# What makes a package another one: its own folder and component, none of
# our actions, no remembered folder.
# (One action a query: msibuild's WHERE does not take OR chains as written.)
M_OTHER_PARTS=("DELETE FROM \`Registry\` WHERE \`Registry\`='RememberFolder'")
for action in ChooseHelanFolder SetHelanInstall HelanInstall SetUndoHelanInstall UndoHelanInstall SetHelanRemove HelanRemove; do
    M_OTHER_PARTS+=("DELETE FROM \`InstallExecuteSequence\` WHERE \`Action\`='$action'")
done
m_other_parts() { # NAME GUID
    echo "UPDATE \`Directory\` SET \`DefaultDir\`='$1' WHERE \`Directory\`='SETUPFOLDER'"
    echo "UPDATE \`Component\` SET \`ComponentId\`='{$2}' WHERE \`Component\`='SetupProgram'"
}
# m_packed GUID: the GUID as Windows Installer keeps it in the registry.
m_packed() {
    local g=${1//[\{\}-]/} out="" i
    for part in "${g:0:8}" "${g:8:4}" "${g:12:4}"; do
        for ((i = ${#part} - 1; i >= 0; i--)); do out+=${part:i:1}; done
    done
    for ((i = 16; i < 32; i += 2)); do out+=${g:i+1:1}${g:i:1}; done
    echo "$out"
}
# m_still_there CODE WHAT: the product was not removed (msiexec /x removes it now).
m_still_there() { m_expect "/x $1" 0; echo "ok: $2 was left alone"; }

echo "== HelanSetup.exe's removal takes only packages that are ours in every respect"
M_FOREIGN_CODE='{0D6A1F3E-6C1B-4B8E-9C55-3A7E2F1B9D40}' M_BYSTANDER_CODE='{5B2E8C17-94A3-4F06-8D21-C7E4A9B3F852}'
mapfile -t parts < <(m_other_parts 'OTHERAPP|OtherApp' 3C9E7A15-2B84-4D6F-A0E3-5F1C8B2D7E94)
m_variant helan-1.0.1.msi foreign.msi "${M_OTHER_PARTS[@]}" "${parts[@]}" \
    "UPDATE \`Property\` SET \`Value\`='$M_FOREIGN_CODE' WHERE \`Property\`='ProductCode'" \
    "UPDATE \`Property\` SET \`Value\`='Other Product' WHERE \`Property\`='ProductName'" \
    "UPDATE \`Property\` SET \`Value\`='Other Vendor' WHERE \`Property\`='Manufacturer'"
mapfile -t parts < <(m_other_parts 'PERUSER|PerUser' 8E4B2D61-7A39-4C05-B1F8-2D6E9A4C3B57)
m_variant helan-1.0.1.msi peruser.msi "${M_OTHER_PARTS[@]}" "${parts[@]}" \
    "DELETE FROM \`Property\` WHERE \`Property\`='ALLUSERS'"
mapfile -t parts < <(m_other_parts 'BYSTAND|Bystander' A17C3E92-5D48-4B6A-9F20-E8B3D1C7A645)
m_variant helan-1.0.1.msi bystander.msi "${M_OTHER_PARTS[@]}" "${parts[@]}" \
    "UPDATE \`Property\` SET \`Value\`='$M_BYSTANDER_CODE' WHERE \`Property\`='ProductCode'" \
    "UPDATE \`Property\` SET \`Value\`='{2F8D4A63-1C7E-4B95-A0D2-6E3B9C8F1A74}' WHERE \`Property\`='UpgradeCode'" \
    "DELETE FROM \`Upgrade\`"
for variant in foreign peruser bystander; do
    check_eq "$(msiinfo export "$(e2e_drive_c)/$variant.msi" InstallExecuteSequence | tr -d '\r' | cut -f1 | grep -c 'Helan')" 0 \
        "our actions in $variant.msi"
    msiinfo export "$(e2e_drive_c)/$variant.msi" InstallExecuteSequence | grep -q '^PublishProduct' ||
        fail "$variant.msi lost its standard actions"
done
m_expect '/i C:\foreign.msi' 0
m_expect '/i C:\peruser.msi ALLUSERS=""' 0
m_expect '/i C:\bystander.msi' 0
# A value under our UpgradeCode that names the bystander (only an
# administrator could write it, and any program running as one).
for key in 'Software\\Classes\\Installer' 'Software\\Microsoft\\Windows\\CurrentVersion\\Installer'; do
    "${HELAN_WINE_CMD[@]}" reg add "HKLM\\$key\\UpgradeCodes\\$(m_packed "$(helan_msi_upgrade_code)")" \
        /v "$(m_packed "$M_BYSTANDER_CODE")" /t REG_SZ /d '' /f >/dev/null || fail "forging the UpgradeCodes value"
done
e2e_expect_exit '/UNINSTALL /S' 0
for code in "$M_FOREIGN_CODE" "$M_NEW_CODE" "$M_BYSTANDER_CODE"; do
    u_log | grep -F "Windows Installer 产品 $code" | grep -q '不删除' ||
        fail "the log does not leave $code alone: $(u_log | grep 'Windows Installer')"
done
u_log | grep -F 'Windows Installer 产品' | sed 's/^/  | /'
u_log | grep -q 'msiexec.exe" /x' && fail "a package was removed: $(u_log | grep 'msiexec.exe" /x')"
m_still_there "$M_FOREIGN_CODE" "another vendor's package with our UpgradeCode"
m_still_there "$M_NEW_CODE" "a user's package of ours"
m_still_there "$M_BYSTANDER_CODE" "a product a forged UpgradeCodes value names"
m_clean "the other products removed"

echo "== a package removal that fails is no success; the entry stays for a retry"
m_expect "/i $M_NEW" 0
cache=$(find "$(e2e_drive_c)/windows/Installer" -maxdepth 1 -name '*.msi')
[ -n "$cache" ] || fail "no cached package in C:\\windows\\Installer"
rm -f $cache
# and the package file it came from, which Windows Installer would use instead
mv "$(e2e_drive_c)/helan-1.0.1.msi" "$(e2e_drive_c)/helan-1.0.1.msi.away"
M_COPY_WIN='C:\windows\禾岚物流网\Uninstall\AllUsers\HelanSetup.exe'
for program in "$U_SETUP_WIN" "$M_COPY_WIN"; do
    U_SETUP_WIN=$program e2e_expect_exit '/UNINSTALL /S' 1603
    u_log | grep -q "/x $M_NEW_CODE /qn：退出代码 " || fail "$program: the log has no package removal"
    check_eq "$(af_list)" "HelanSetup|||禾岚物流网" "$program: Apps & features after the failed package removal"
    check_eq "$(af_copies | wc -l)" 2 "$program: the copy and the record after the failed package removal"
    check_eq "$(m_packages)" "$M_NEW_CODE" "$program: packages registered after the failed package removal"
done
# A repair from the package file caches it again; the entry's removal then
# takes everything.
mv "$(e2e_drive_c)/helan-1.0.1.msi.away" "$(e2e_drive_c)/helan-1.0.1.msi"
m_expect "/i $M_NEW REINSTALL=ALL REINSTALLMODE=vamus" 0
U_SETUP_WIN=$M_COPY_WIN e2e_expect_exit '/UNINSTALL /S' 0
af_wait_gone "$U_QUICK"
m_clean "the retry from the entry"

echo "== the package's removal decides from what is installed, not from a property"
m_expect "/i $M_NEW" 0
m_expect "/x $M_NEW_CODE HELANPROGRAMREMOVED=1" 0
m_clean "msiexec /x HELANPROGRAMREMOVED=1"
m_expect "/i $M_NEW" 0
rm -f "$M_PAYLOAD/HelanSetup.exe"
m_expect "/x $M_NEW_CODE" 0
m_log_has '安装包的程序文件不在'
af_wait_gone "$U_QUICK"
m_clean "msiexec /x without the package's program file"
m_expect "/i $M_NEW" 0
e2e_expect_exit '/UNINSTALL /S /MSI' 0
rm -f "$M_PAYLOAD/HelanSetup.exe"
m_expect "/x $M_NEW_CODE" 0
m_log_has '没有为所有用户的安装'
m_clean "msiexec /x with nothing of ours left but the package"

echo "== a package that fails after the program installed takes it back"
m_variant helan-1.0.1.msi fail-late.msi \
    "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Target\`) VALUES ('FailLate', 19, 'failed on purpose')" \
    "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('FailLate', 'NOT REMOVE=\"ALL\"', 5001)"
m_expect '/i C:\fail-late.msi' 1603
m_log_has '安装包未能完成，撤销 HelanSetup.exe 的安装'
m_clean "the package failed after the program installed"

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
if ! mount -t tmpfs -o size=16k,mode=0755 helan-e2e-msi-tiny "$tiny" 2>/dev/null; then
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
