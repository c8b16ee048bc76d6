#!/usr/bin/env bash
# A logoff in the middle of an installation: the wizard lets the session
# end, but only once its files are written. end_session.exe sends
# WM_QUERYENDSESSION and WM_ENDSESSION during the pause before the files,
# and looks at the disk as soon as WM_ENDSESSION has returned, when Windows
# may end the process at any moment.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_type_folder 'C:\SessionEnd\'
desktop_win="C:\\users\\$(id -un)\\Desktop"
# The tool first, so that it watches for the folder from the click on.
"${HELAN_WINE_CMD[@]}" "$E2E_BUILD/end_session.exe" 'C:\SessionEnd' 'C:\SessionEnd\禾岚物流网.ico' \
    "$desktop_win\\禾岚物流网.lnk" "$desktop_win\\禾岚物流云管理.lnk" >"$E2E_OUT/end_session.out" &
tool=$!
E2E_PIDS+=("$tool")
e2e_wait_for "$E2E_DEADLINE" "end_session.exe to find the window" grep -q ready "$E2E_OUT/end_session.out"
xdotool mousemove --sync $((E2E_X + E2E_INSTALL[0])) $((E2E_Y + E2E_INSTALL[1])) click 1
wait "$tool" || fail "end_session.exe failed"
out=$(tr -d '\r' <"$E2E_OUT/end_session.out")
echo "$out"
check_eq "$(grep -c '^query=1$' <<<"$out")" 1 "the session may end"
check_eq "$(grep -c '^present=' <<<"$out")" 3 "files on disk when WM_ENDSESSION returned"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/SessionEnd" 'C:\SessionEnd\'
e2e_log_has '会话结束，安装进行中：立即完成安装'
e2e_finish
