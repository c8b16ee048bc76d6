#!/usr/bin/env bash
# A silent installation onto a 16 KiB drive (a tmpfs mounted as T:, which
# needs root; skipped, and shown as skipped, elsewhere). The icon does not
# fit: the run ends with 1603, leaves no part of the icon, writes no
# shortcut, removes the folders it made, and its log names the real error.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
tiny="$E2E_OUT/tiny"
mkdir -p "$tiny"
if ! mount -t tmpfs -o size=16k,mode=0777 helan-e2e-tiny "$tiny" 2>/dev/null; then
    echo "SKIPPED: cannot mount a tmpfs here (not root?)"
    exit 77
fi
unmount_tiny() { umount "$tiny" 2>/dev/null; }
e2e_at_exit unmount_tiny
ln -sfn "$tiny" "$WINEPREFIX/dosdevices/t:"
e2e_expect_exit '/S /D=T:\Helan\Inner\' 1603
check_eq "$(find "$tiny" -mindepth 1 | wc -l)" 0 "what the failed run left on the drive"
check_eq "$(find "$U_DESKTOP" "$U_PUBLIC" -name '*.lnk' | wc -l)" 0 "shortcuts with a broken icon"
log=$(u_log)
grep -q '写入图标文件 T:\\Helan\\Inner\\禾岚物流网.ico：' <<<"$log" || fail "the log does not name the icon"
grep -qE '错误 (112|39) ' <<<"$log" || fail "the log does not give the disk-full error: $(grep 图标 <<<"$log")"
grep -qE '回滚：本次创建的文件夹 T:\\Helan\\? 已删除' <<<"$log" || fail "the log does not tell the rollback"
echo "ok: 1603, nothing left, the log names error 112 and the rollback"
e2e_expect_exit '/UNINSTALL /S /D=T:\Helan\Inner\' 0
check_eq "$(u_ours)" "" "what removal finds of ours"
