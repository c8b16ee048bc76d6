#!/usr/bin/env bash
# The X display the Win32 tests run on: a ctest fixture, so that the tests
# that need a window with the keyboard focus and real input run rather than
# skip, on any machine, with or without a display of its own.
#   win-display.sh start BUILD_DIR   starts a private Xvfb and writes its name
#                                    into BUILD_DIR/win-tests.display
#   win-display.sh stop BUILD_DIR    stops Wine's server of the tests' prefix
#                                    and that Xvfb
# The tests' Wine (cmake/wine-run.in) reads the display from that file.
#
# The tests' prefix keeps one Wine server, with its services and desktop,
# from the start to the stop, as Windows keeps its own. Left to itself the
# server shuts down three seconds after its last program ends (ctest often
# runs only end-to-end tests, in prefixes of their own, for longer), and a
# test that starts while it shuts down is refused or killed. What the server
# says goes to BUILD_DIR/wine/prefix.server.log, shown at the stop.
set -euo pipefail
action=$1
build=$2
file=$build/win-tests.display
server_log=$build/wine/prefix.server.log
source "$(dirname "$0")/../scripts/lib/display.sh"
source "$(dirname "$0")/../scripts/lib/wine.sh"

# Ends Wine's server of the prefix in WINEPREFIX and waits until it is gone.
end_server() {
    "$HELAN_WINESERVER" -k 2>/dev/null || true
    "$HELAN_WINESERVER" -w 2>/dev/null || true
}

stop() {
    [ -f "$file" ] || return 0
    local display pid keeper
    read -r display pid keeper <"$file"
    # The server's desktop process draws on that display.
    helan_wine_env "$build/wine/prefix"
    [ -n "$keeper" ] && kill "$keeper" 2>/dev/null || true
    end_server
    kill "$pid" 2>/dev/null || true
    rm -f "$file"
    echo "stopped Xvfb $display (pid $pid)"
    if [ -s "$server_log" ]; then
        echo "Wine's server of the tests' prefix said:"
        cat "$server_log"
    fi
}

case $action in
    start)
        stop
        helan_display_start 1366x768
        echo "$DISPLAY $HELAN_XVFB_PID" >"$file"
        # The prefix is made (or copied) by its first program; then its
        # server is started again, persistent, before any test.
        HELAN_DISPLAY_FILE=$file "$build/wine-run" cmd /c exit >/dev/null 2>&1
        helan_wine_env "$build/wine/prefix"
        end_server
        "$HELAN_WINESERVER" -p >"$server_log" 2>&1
        # Nothing manages windows on this display: Wine must not wait for a
        # window manager to take each window away (two seconds a window).
        HELAN_DISPLAY_FILE=$file "$build/wine-run" reg add 'HKCU\Software\Wine\X11 Driver' \
            /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        # Wine's desktop is up from here to the stop, as Windows' is before
        # any program starts: a program that starts the desktop itself
        # hands its handles to it (a pipe the test reads would never end),
        # and one that meets it starting or stopping gets no display driver.
        keeper_out=$build/wine/desktop_keeper.out
        HELAN_DISPLAY_FILE=$file "$build/wine-run" "$build/desktop_keeper.exe" >"$keeper_out" 2>&1 </dev/null &
        keeper=$!
        for _ in $(seq 1 300); do
            grep -q '^ready' "$keeper_out" && break
            kill -0 "$keeper" 2>/dev/null && { sleep 0.1; continue; }
            # A build that cannot run here (x86 without 32-bit support):
            # its tests skip, each with the reason.
            grep -q '^SKIPPED' "$keeper_out" && { cat "$keeper_out"; keeper=; break; }
            echo "desktop_keeper.exe ended: $(cat "$keeper_out")" >&2
            exit 1
        done
        [ -z "$keeper" ] || grep -q '^ready' "$keeper_out" || { echo "Wine's desktop did not come up in 30 s" >&2; exit 1; }
        echo "$DISPLAY $HELAN_XVFB_PID $keeper" >"$file"
        echo "Xvfb $DISPLAY (pid $HELAN_XVFB_PID), Wine's desktop held by process $keeper"
        ;;
    stop)
        stop
        ;;
    *)
        echo "usage: $0 start|stop BUILD_DIR" >&2
        exit 2
        ;;
esac
