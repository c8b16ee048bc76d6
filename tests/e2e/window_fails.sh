#!/usr/bin/env bash
# When the main window cannot be created, the program shows an error message
# and, once it is dismissed, ends with exit code -1 (255 as a Unix status).
# A global CBT hook (tests/tools/window_blocker.cpp) refuses the main window.
source "$(dirname "$0")/lib.sh"
e2e_setup

"${HELAN_WINE_CMD[@]}" "$E2E_BUILD/e2e-tools/process_probe.exe" refuse-main-window 120 >"$E2E_OUT/blocker.out" &
E2E_PIDS+=("$!")
hook_ready() { grep -q ready "$E2E_OUT/blocker.out" 2>/dev/null; }
e2e_wait_for "$E2E_DEADLINE" "the hook to be installed" hook_ready

"${HELAN_WINE_CMD[@]}" "$E2E_EXE" &
E2E_PID=$!
E2E_PIDS+=("$E2E_PID")

# The program's only window is now its error message: a small dialog with
# the program's title, not the 738 x 448 main window (whose creation was
# refused before the message was made).
message=$(e2e_find_window)
e2e_wait_painted "$message"
read -r _ _ w h < <(e2e_geometry "$message")
[ "${w}x$h" != "738x448" ] || fail "the main window was created after all"
check_eq "$(xdotool search --onlyvisible --class helansetup.exe | wc -l)" 1 "windows of the program"
echo "ok: error message shown (${w}x$h)"
e2e_screenshot message

e2e_dialog_key "$message" Return
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 255 "exit code when the main window cannot be created"
