#!/usr/bin/env bash
# A registry link planted at the entry's name in Apps & features, for the
# user (HKCU, the user's to change) and for every user, names another
# program's key (a Run key's stand-in, with values of its own). The
# installation is refused with 1603 and the log says why; nothing is
# written into the other key and none of its values goes. Removal refuses
# the link too (1603) and deletes nothing behind it; once the link is gone,
# a removal takes the rest.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"

entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\HelanSetup'
victim='Software\HelanVictimRun'
reg() { "${HELAN_WINE_CMD[@]}" reg "$@" >/dev/null; }
values() { "${HELAN_WINE_CMD[@]}" reg query "HKLM\\$victim" /reg:64 2>/dev/null | tr -d '\r' | grep -E '^ +[^ ]' | sort; }

for scope in HKCU HKLM; do
    echo "== a link at the entry in $scope"
    reg add "HKLM\\$victim" /v SecurityAgent /t REG_SZ /d 'C:\Agent\agent.exe' /f /reg:64
    reg add "HKLM\\$victim" /v OtherVendor /t REG_SZ /d 'C:\Other\other.exe' /f /reg:64
    before=$(values)
    check_eq "$(wc -l <<<"$before")" 2 "values of the other key before"
    "${U_PROBE[@]}" reglink "$scope" "$entry" "\\Registry\\Machine\\$victim" || fail "cannot plant the link"
    switches='/S'
    [ "$scope" == HKLM ] && switches='/ALLUSERS /S'
    e2e_expect_exit "$switches" 1603
    u_log | grep -F '是注册表链接，拒绝经过它写入或删除' | grep -qF "\\$entry" ||
        fail "the log does not refuse the link at the entry"
    check_eq "$(values)" "$before" "the other key's values after the installation"
    e2e_expect_exit '/UNINSTALL /S' 1603
    check_eq "$(values)" "$before" "the other key's values after the removal"
    u_log | grep -F '是注册表链接，拒绝经过它写入或删除' | grep -qF "\\$entry" ||
        fail "the removal's log does not refuse the link at the entry"
    # What the installation made goes; the copy stays for a removal once an
    # administrator has looked at the link, and so its folder.
    check_eq "$(u_ours | grep -vxF "$U_QUICK")" "" "what is left of ours after the removal, the copy's folder aside"
    "${U_PROBE[@]}" regunlink "$scope" "$entry" || fail "cannot delete the planted link"
    u_remove_all
    reg delete "HKLM\\$victim" /f /reg:64
done
