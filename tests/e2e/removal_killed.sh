#!/usr/bin/env bash
# A removal's second phase killed while it asks its question: the first
# phase ends with 1603, nothing is removed, and the temporary copy goes at
# the next start of Windows all the same (it was scheduled when it was made).
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
source "$(dirname "$0")/apps_and_features_lib.sh"

e2e_expect_exit '/S' 0
installed=$(u_ours)
copy=$(af_installed_copy)
"${U_PROBE[@]}" run "\"$copy\" /UNINSTALL" >"$E2E_OUT/run.out" &
run=$!
E2E_PIDS+=("$run")
question=$(e2e_find_window)
e2e_wait_painted "$question"
pid=$(xdotool getwindowpid "$question")
[ -n "$pid" ] || fail "the question's window names no process"
grep -q 'HelanSetup-' "/proc/$pid/cmdline" 2>/dev/null || fail "the question is not the second phase's ($(tr '\0' ' ' <"/proc/$pid/cmdline"))"
kill -9 "$pid"
wait "$run" || true
check_eq "$(tr -d '\r' <"$E2E_OUT/run.out")" "exit=1603" "the first phase's exit code after the second was killed"
check_eq "$(u_ours)" "$installed" "what is installed after the killed removal"
temp_copies() { find "$(e2e_drive_c)/windows/temp" -maxdepth 2 -name HelanSetup.exe 2>/dev/null || true; }
[ -n "$(temp_copies)" ] || fail "no temporary copy was made"
"${HELAN_WINE_CMD[@]}" wineboot -r >/dev/null 2>&1
check_eq "$(temp_copies)" "" "temporary copies after a restart"
u_remove_all
