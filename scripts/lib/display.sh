# A private X display (Xvfb) on a free display number. Source it.

HELAN_XVFB_PID=

# helan_display_start WxH [XVFB OPTION...]: starts Xvfb and exports DISPLAY.
helan_display_start() {
    local size=$1 n
    shift
    for n in $(seq 90 190); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp "$@" >/dev/null 2>&1 &
        HELAN_XVFB_PID=$!
        local i
        for i in $(seq 1 50); do
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$HELAN_XVFB_PID" 2>/dev/null || break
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
