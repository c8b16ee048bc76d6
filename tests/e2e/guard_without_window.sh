#!/usr/bin/env bash
# Nothing runs unguarded, and nothing ends in silence. With the mark's name
# held by an event (any program may make one) and then the mark held by a
# process without a window (as another session's installer holds it): /S
# ends with 1618 and says why in its log; the wizard and /UNINSTALL each
# tell the user in one message and end with 1618; nothing is written.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"

mark='Global\HelanSetup.Installation.{5B0C6A8E-3F7D-4C1B-9E5A-2D84F1C7B306}'
grep -qF "${mark//\\/\\\\}" "$E2E_SOURCE/win/single_instance.h" || fail "the mark's name here is not the program's"

# hold MODE WORD: safety_probe holds the name (squat) or the mark (instance)
# and prints WORD once it does.
hold() {
    "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/safety_probe.exe" "$1" "$mark" >"$E2E_OUT/holder.out" 2>&1 &
    holder=$!
    E2E_PIDS+=("$holder")
    holding() { grep -q "$2" "$E2E_OUT/holder.out"; }
    e2e_wait_for "$E2E_DEADLINE" "the name to be held ($1)" holding "$@"
}

# told SWITCHES: the program shows one message box (not the main window),
# which is answered; it then ends with 1618.
told() {
    local run window w h
    "${U_PROBE[@]}" run "\"$U_SETUP_WIN\" $1" >"$E2E_OUT/run.out" &
    run=$!
    E2E_PIDS+=("$run")
    window=$(e2e_find_window)
    e2e_wait_painted "$window"
    read -r _ _ w h < <(e2e_geometry "$window")
    [ "${w}x$h" != "738x448" ] || fail "the main window opened under a held mark ('$1')"
    e2e_dialog_key "$window" Return
    wait "$run" || true
    check_eq "$(tr -d '\r' <"$E2E_OUT/run.out")" "exit=1618" "exit code of '$1' after its message"
}

for holder_kind in "squat held" "instance acquired"; do
    echo "== the mark held: safety_probe ${holder_kind% *}"
    hold $holder_kind
    u_mark
    e2e_expect_exit '/S' 1618
    u_log | grep -q '退出代码 1618' || fail "the silent run's log does not give 1618"
    if [ "${holder_kind% *}" == squat ]; then
        u_log | grep -q '当作另一个安装程序正在运行' || fail "the log does not say that the name is taken"
    fi
    told ''
    told '/UNINSTALL'
    check_eq "$(u_changed)" "" "files made or changed under a held mark"
    kill "$holder"
    wait "$holder" 2>/dev/null || true
done

# Free again: the installation runs.
e2e_expect_exit '/S' 0
u_remove_all
