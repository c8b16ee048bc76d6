#!/usr/bin/env bash
# The wizard installing for every user (/ALLUSERS) refuses a custom folder
# that users control or the shell shows, and a share: the custom page stays
# with a notice, nothing is made, and the log says why.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start /ALLUSERS
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3
e2e_park
e2e_remember_empty_notice
for typed in 'C:\users\Public\planted' 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\StartUp\x' '\\server\share\x'; do
    e2e_expect_refused "$typed" '为所有用户安装时不能用此目录：须是本机上只有管理员能更改的目录'
done
[ ! -e "$(e2e_drive_c)/users/Public/planted" ] || fail "the refused folder was made"
check_eq "$(find "$(e2e_drive_c)/users/Public/Desktop" -name '*.lnk' | wc -l)" 0 "shortcuts after the refused folders"
e2e_log_has '为所有用户安装的目录不能是系统或用户的文件夹' '为所有用户安装的目录不能是网络路径或设备路径'
kill "$E2E_PID" 2>/dev/null || true
wait "$E2E_PID" 2>/dev/null || true
