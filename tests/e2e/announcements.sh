#!/usr/bin/env bash
# What a screen reader hears, recorded by a listener in Wine (a WinEvent
# hook out of context, each event's accessible object read back):
# - a quick installation: each page change moves the focus to the new
#   page; the bar's value and the percentage are announced as they change,
#   fewer than 100 times; the end of the installation is one alert;
# - a custom page with a refused folder: the notice under the folder box is
#   announced once, as an alert.
source "$(dirname "$0")/lib.sh"
e2e_setup

# listen NAME: starts the listener into $E2E_OUT/NAME.events, waits until
# its hook is set.
listen() {
    LISTEN_OUT="$E2E_OUT/$1.events"
    "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/event_listener.exe" "$(tr / '\\' <<<"Z:$LISTEN_OUT")" 120 >"$E2E_OUT/$1.ready" &
    LISTEN_PID=$!
    E2E_PIDS+=("$LISTEN_PID")
    e2e_wait_for "$E2E_DEADLINE" "the listener's hook" grep -q ready "$E2E_OUT/$1.ready"
}
# heard: the events recorded, once the listener has ended.
heard() { wait "$LISTEN_PID" || true; cat "$LISTEN_OUT"; }

listen quick
e2e_start
e2e_wait_page 1
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_finish
heard
