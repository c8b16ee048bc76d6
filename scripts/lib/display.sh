# A private X display (Xvfb) on a free display number. Source it.

HELAN_XVFB_PID=

# The display numbers tried, first and last (a machine that runs this in a
# chroot beside its own runs gives the chroot other numbers).
HELAN_DISPLAY_RANGE=${HELAN_DISPLAY_RANGE:-90 190}

# helan_display_start WxH [XVFB OPTION...]: starts Xvfb and exports DISPLAY.
# A number is free when no lock file names it and no server answers on it
# (a server in another mount namespace leaves no lock file here, but its
# abstract socket answers).
helan_display_start() {
    local size=$1 n
    shift
    for n in $(seq $HELAN_DISPLAY_RANGE); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        xdpyinfo -display ":$n" >/dev/null 2>&1 && continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp "$@" >/dev/null 2>&1 &
        HELAN_XVFB_PID=$!
        local i
        for i in $(seq 1 100); do
            # Ours, not one that another run started on the same number.
            kill -0 "$HELAN_XVFB_PID" 2>/dev/null || break
            if xdpyinfo -display ":$n" >/dev/null 2>&1 && kill -0 "$HELAN_XVFB_PID" 2>/dev/null; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        kill "$HELAN_XVFB_PID" 2>/dev/null || true
        HELAN_XVFB_PID=
    done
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
