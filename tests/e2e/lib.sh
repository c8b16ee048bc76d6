# Helpers for end-to-end tests: a private X display, an isolated Wine prefix,
# the program in a real window. Source it; then call e2e_setup.
#   $1 = HelanSetup.exe, $2 = the win64 build folder.

set -euo pipefail
E2E_EXE=$1
E2E_BUILD=$2
E2E_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_NAME=$(basename "$0" .sh)
E2E_OUT=$E2E_BUILD/e2e/$E2E_NAME
source "$E2E_SOURCE/scripts/lib/wine.sh"
source "$E2E_SOURCE/scripts/lib/display.sh"

E2E_PIDS=()
e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${WINEPREFIX:-}" ] && "$HELAN_WINESERVER" -k 2>/dev/null || true
    helan_display_stop
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
check_eq() { [ "$1" == "$2" ] || fail "$3: expected '$2', got '$1'"; echo "ok: $3 = $1"; }

# A fresh Wine prefix of this test's own, and a private X display.
e2e_setup() {
    rm -rf "$E2E_OUT"
    mkdir -p "$E2E_OUT"
    helan_wine_prefix_copy "$E2E_BUILD/wine/template" "$E2E_OUT/prefix"
    helan_wine_env "$E2E_OUT/prefix"
    helan_display_start 1366x768
}

# Starts the program in the background; sets E2E_PID and E2E_WINDOW.
e2e_start() {
    "${HELAN_WINE_CMD[@]}" "$E2E_EXE" "$@" &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
    E2E_WINDOW=$(e2e_find_window)
}

e2e_find_window() {
    local id
    for _ in $(seq 1 300); do
        # Searched by class: xdotool's name patterns do not match CJK text.
        for id in $(xdotool search --onlyvisible --class helansetup.exe 2>/dev/null || true); do
            xwininfo -id "$id" | grep -q '"禾岚物流网安装程序"' && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    fail "the main window did not appear"
}

# Prints "X Y W H" of a window.
e2e_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# Waits for the program to end (it must be a child of this shell, so this is
# not called in a subshell); sets E2E_EXIT to its exit code, 0..255.
e2e_wait_exit() {
    local pid=$1
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end"
    E2E_EXIT=0
    wait "$pid" || E2E_EXIT=$?
}

e2e_screenshot() { import -window root "$E2E_OUT/$1.png"; echo "screenshot: $E2E_OUT/$1.png"; }
