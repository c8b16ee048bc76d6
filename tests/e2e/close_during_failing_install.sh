#!/usr/bin/env bash
# Alt+F4 right after 安装, and the installation then fails (a folder stands
# at the icon's name): the window stays until the installation ends, then
# shows the finish page with the failure instead of ending with 0 unseen.
source "$(dirname "$0")/lib.sh"
e2e_setup
mkdir -p "$(e2e_drive_c)/Blocked/禾岚物流网.ico"
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_type_folder 'C:\Blocked\'
xdotool windowfocus --sync "$E2E_WINDOW"
# X delivers the click before the key: Alt+F4 lands inside the first pause.
xdotool mousemove --sync $((E2E_X + E2E_INSTALL[0])) $((E2E_Y + E2E_INSTALL[1])) click 1 key alt+F4
e2e_wait_page 4
kill -0 "$E2E_PID" || fail "the program ended after a failure nobody saw"
e2e_log_has '安装期间收到关闭请求，安装未完全成功' '写入图标文件 C:\Blocked\禾岚物流网.ico：'
[ -d "$(e2e_drive_c)/Blocked/禾岚物流网.ico" ] || fail "the folder at the icon's name was replaced"
check_eq "$(find "$(e2e_desktop)" -name '*.lnk' | wc -l)" 0 "shortcuts without an icon"
e2e_finish
