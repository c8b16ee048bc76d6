#!/usr/bin/env bash
# When the main window cannot be created, the program shows an error message
# and, once it is dismissed, ends with exit code -1 (255 as a Unix status).
# A global CBT hook (tests/tools/window_blocker.cpp) refuses the main window.
source "$(dirname "$0")/lib.sh"
e2e_setup

"${HELAN_WINE_CMD[@]}" "$E2E_BUILD/e2e-tools/process_probe.exe" refuse-main-window 120 >"$E2E_OUT/blocker.out" &
E2E_PIDS+=("$!")
for _ in $(seq 1 300); do
    grep -q ready "$E2E_OUT/blocker.out" 2>/dev/null && break
    sleep 0.1
done
grep -q ready "$E2E_OUT/blocker.out" || fail "the hook was not installed"

"${HELAN_WINE_CMD[@]}" "$E2E_EXE" &
E2E_PID=$!
E2E_PIDS+=("$E2E_PID")

# The program's only window is now its error message: a small dialog with
# the program's title, not the 738 x 448 main window.
message=
for _ in $(seq 1 300); do
    for id in $(xdotool search --onlyvisible --class helansetup.exe 2>/dev/null || true); do
        xwininfo -id "$id" | grep -q '"禾岚物流网安装程序"' && message=$id
    done
    [ -n "$message" ] && break
    sleep 0.1
done
[ -n "$message" ] || fail "no window with the program's title appeared"
sleep 0.5
read -r _ _ w h < <(e2e_geometry "$message")
[ "${w}x$h" != "738x448" ] || fail "the main window was created after all"
check_eq "$(xdotool search --onlyvisible --class helansetup.exe | wc -l)" 1 "windows of the program"
echo "ok: error message shown (${w}x$h)"
e2e_screenshot message

xdotool windowfocus --sync "$message" key Return
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 255 "exit code when the main window cannot be created"
