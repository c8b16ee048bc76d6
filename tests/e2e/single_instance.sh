#!/usr/bin/env bash
# One copy at a time: with the wizard open, a silent run ends at once with
# 1618 and writes nothing but its own log; a second wizard brings the first
# to the front and ends.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
e2e_start
e2e_expect_exit '/S /D=C:\Second\' 1618
[ -e "$(e2e_drive_c)/Second" ] && fail "the second copy made its folder"
check_eq "$(find "$U_DESKTOP" "$U_PUBLIC" -name '*.lnk' | wc -l)" 0 "shortcuts written by the second copy"
temp="$(e2e_drive_c)/users/$U_USER/Temp"
second_log=$(grep -l '另一个安装程序正在运行' "$temp"/HelanSetup-*.log 2>/dev/null | head -1)
[ -n "$second_log" ] || fail "the second copy's log is not beside the first one's"
echo "ok: the second copy logged into $(basename "$second_log")"
u_log "$second_log" | grep -q '退出代码 1618' || fail "its log does not give 1618"
# A window of another program on top, then the second wizard.
xdotool windowminimize --sync "$E2E_WINDOW"
e2e_expect_exit '' 0
window_viewable() { xwininfo -id "$E2E_WINDOW" | grep -q IsViewable; }
e2e_wait_for "$E2E_DEADLINE" "the first window to be brought back" window_viewable
echo "ok: the first window is shown again"
check_eq "$(xdotool search --onlyvisible --class helansetup.exe | wc -l)" 1 "main windows on the screen"
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_check_installed "$U_QUICK" "$U_QUICK_WIN"
e2e_finish
