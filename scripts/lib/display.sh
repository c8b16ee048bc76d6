# A private X display (Xvfb) on a free display number. Source it.

HELAN_XVFB_PID=

# The display numbers tried, first and last (a machine that runs this in a
# chroot beside its own runs gives the chroot other numbers).
HELAN_DISPLAY_RANGE=${HELAN_DISPLAY_RANGE:-90 190}

# helan_display_start WxH [XVFB OPTION...]: starts Xvfb and exports DISPLAY.
# A number is tried when no lock file names it and no server answers on it
# (a server in another mount namespace leaves no lock file here, but its
# abstract socket answers). Two starts may still pick the same number at
# once: only one server gets it, and the other exits. So a number is ours
# only when our own server says it listens there, by writing the number to
# the descriptor given with -displayfd.
helan_display_start() {
    local size=$1 n i ready
    shift
    ready=$(mktemp)
    for n in $(seq $HELAN_DISPLAY_RANGE); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        xdpyinfo -display ":$n" >/dev/null 2>&1 && continue
        : >"$ready"
        Xvfb ":$n" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$ready" >/dev/null 2>&1 &
        HELAN_XVFB_PID=$!
        for i in $(seq 1 300); do
            if [ -s "$ready" ]; then
                rm -f "$ready"
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$HELAN_XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$HELAN_XVFB_PID" 2>/dev/null || true
        wait "$HELAN_XVFB_PID" 2>/dev/null || true
        HELAN_XVFB_PID=
    done
    rm -f "$ready"
    echo "no free X display" >&2
    return 1
}

helan_display_stop() {
    if [ -n "$HELAN_XVFB_PID" ]; then
        kill "$HELAN_XVFB_PID" 2>/dev/null || true
        wait "$HELAN_XVFB_PID" 2>/dev/null || true
        HELAN_XVFB_PID=
    fi
}
