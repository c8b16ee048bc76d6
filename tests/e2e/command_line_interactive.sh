#!/usr/bin/env bash
# The command line with a person in front of the program:
# - an unknown switch shows what is wrong and the usage in a message box
#   (not the wizard), then ends with 87;
# - /UNINSTALL asks first: No keeps everything and ends with 1602; Yes
#   removes it, shows what was removed and ends with 0;
# - /D=<folder> opens the wizard on the custom page with the folder in its
#   box; installing from there puts everything into it, and the finish
#   button ends the program with 0 as always.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"

# u_start 'SWITCHES': the program in the background, through the probe, and
# the first window it shows (E2E_WINDOW).
u_start() {
    "${U_PROBE[@]}" run "\"$U_SETUP_WIN\" $1" >"$E2E_OUT/run.out" &
    U_PID=$!
    E2E_PIDS+=("$U_PID")
    E2E_WINDOW=$(e2e_find_window)
    e2e_wait_painted "$E2E_WINDOW"
}
# u_next_window: the program's next window, once the current one is gone.
u_other_window_shown() { e2e_program_windows | grep -vx "$E2E_WINDOW" >/dev/null; }
u_next_window() {
    e2e_wait_for "$E2E_DEADLINE" "the program's next window" u_other_window_shown
    E2E_WINDOW=$(e2e_program_windows | grep -vx "$E2E_WINDOW" | head -1)
    e2e_wait_painted "$E2E_WINDOW"
}
u_finish() {
    wait "$U_PID"
    U_EXIT=$(tr -d '\r' <"$E2E_OUT/run.out")
    U_EXIT=${U_EXIT#exit=}
}
# A message box, not the 738 x 448 main window.
u_expect_message_box() {
    local w h
    read -r _ _ w h < <(e2e_geometry "$E2E_WINDOW")
    [ "${w}x$h" != "738x448" ] || fail "the main window opened instead of a message box"
    echo "ok: message box (${w}x$h)"
}

u_start '/BOGUS'
u_expect_message_box
e2e_screenshot refused
e2e_dialog_key "$E2E_WINDOW" Return
u_finish
check_eq "$U_EXIT" 87 "exit code after the message box of an unknown switch"
check_eq "$(u_ours)" "" "what an unknown switch made"

e2e_expect_exit '/S' 0
installed=$(u_ours)
[ -n "$installed" ] || fail "the silent installation made nothing"

# No: the question box closes, nothing is removed.
u_start '/UNINSTALL'
u_expect_message_box
e2e_screenshot question
e2e_dialog_key "$E2E_WINDOW" Tab Return
u_finish
check_eq "$U_EXIT" 1602 "exit code after answering No"
check_eq "$(u_ours)" "$installed" "what is left after answering No"

# Yes, then the summary.
u_start '/UNINSTALL'
e2e_dialog_key "$E2E_WINDOW" Return
u_next_window
u_expect_message_box
e2e_screenshot removed
check_eq "$(u_ours)" "" "what is left after answering Yes"
e2e_dialog_key "$E2E_WINDOW" Return
u_finish
check_eq "$U_EXIT" 0 "exit code after the removal's summary"

# /D= opens the custom page with the folder; Wine joins the words into one
# command line, spaces and all, unquoted.
e2e_start '/D=C:\Apps\Typed' 'Here'
e2e_expect_page 3
e2e_screenshot custom-page
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/Apps/Typed Here" 'C:\Apps\Typed Here\'
e2e_finish
