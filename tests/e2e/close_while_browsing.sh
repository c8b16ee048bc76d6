#!/usr/bin/env bash
# A polite close (taskkill without /F posts WM_CLOSE) while the folder
# browser is open: the browser closes and the program ends, instead of
# running on without a window.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_open_folder_browser
"${HELAN_WINE_CMD[@]}" taskkill /IM HelanSetup.exe >/dev/null 2>&1 || true
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after the close request"
e2e_log_has '文件夹浏览框打开时收到关闭请求'
