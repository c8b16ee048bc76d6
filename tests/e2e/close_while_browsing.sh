#!/usr/bin/env bash
# A close request while the folder browser is open: the browser closes and
# the program ends, instead of running on without a window.
#  1. WM_CLOSE to the main window only, as another program's close request
#     (process_probe close): the program closes the browser itself, says
#     so in its log, and ends.
#  2. A polite taskkill (without /F), which posts WM_CLOSE to every
#     top-level window of the process, the browser's dialog included, in
#     whichever order Windows lists them: the program ends either way.
source "$(dirname "$0")/lib.sh"
e2e_setup
probe() { "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/e2e-tools/process_probe.exe" "$@"; }

e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_open_folder_browser
probe close || fail "process_probe close found no main window"
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after a close request to the main window"
e2e_log_has '文件夹浏览框打开时收到关闭请求'

e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_open_folder_browser
"${HELAN_WINE_CMD[@]}" taskkill /IM HelanSetup.exe >/dev/null 2>&1 || true
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after taskkill"
