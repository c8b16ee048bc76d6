#!/usr/bin/env bash
# The program at 100 %, 125 %, 150 % and 200 % (LogPixels 96, 120, 144, 192,
# each in a prefix of its own) on a 2560 x 1440 screen: the window's size
# scales from 738 x 448 and it opens centred; a click at the scaled centre of
# each button does what that button does (custom, back, install, finish;
# the quick installation end to end at 150 %; the close button at 125 %);
# the focus ring shows at its scaled place after the first key; screenshots
# of pages 1 and 3 and of the ring at each scale, for people to look at.
source "$(dirname "$0")/lib.sh"
rm -rf "$E2E_OUT"
mkdir -p "$E2E_OUT"
helan_display_start 2560x1440

# The layout's points at the scale of the run: e2e_sx (lib.sh) scales by
# E2E_DPI, and e2e_page_drawn and e2e_sync read the scaled window.
dpi=96
sx() { e2e_sx "$1"; }
# centre FROM LENGTH: the scaled centre of a layout span, as the painter draws it.
centre() { echo $((($(sx "$1") + $(sx $(($1 + $2)))) / 2)); }
click() {  # click NAME LEFT TOP WIDTH HEIGHT: at the scaled centre of that box
    echo "click: $1"
    e2e_click "$(centre "$2" "$4")" "$(centre "$3" "$5")"
}
wait_page() { e2e_wait_page "$@" >/dev/null; e2e_wait_page_drawn "$@" >/dev/null; echo "ok: page $1 at $dpi DPI"; }
shot() {  # the window alone
    import -window root -crop "${E2E_W}x${E2E_H}+${E2E_X}+${E2E_Y}" +repage "$E2E_OUT/$1-$dpi.png"
    echo "screenshot: $E2E_OUT/$1-$dpi.png"
}
# The focus ring's left side around 快速安装 (250, 342, 240 x 64): 3 pixels
# clear of the button and 2 wide at 96 DPI, each scaled.
ring_on_quick() {
    local r g b
    read -r r g b < <(e2e_pixel $(($(sx 250) - $(sx 3) - $(sx 2) + $(sx 2) / 2)) "$(centre 342 64)")
    [ "$r" -lt 80 ] && [ "$g" -lt 120 ] && [ "$b" -gt 110 ]
}

for dpi in 96 120 144 192; do
    E2E_DPI=$dpi
    echo "== $dpi DPI"
    [ -n "${WINEPREFIX:-}" ] && "$HELAN_WINESERVER" -k 2>/dev/null || true
    helan_wine_prefix_copy "$E2E_BUILD/wine/template" "$E2E_OUT/prefix-$dpi"
    helan_wine_env "$E2E_OUT/prefix-$dpi"
    "${HELAN_WINE_CMD[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    # The server reads the setting when it starts.
    "$HELAN_WINESERVER" -k 2>/dev/null || true
    "$HELAN_WINESERVER" -w
    e2e_keep_desktop

    e2e_start
    check_eq "${E2E_W}x$E2E_H" "$(sx 738)x$(sx 448)" "window size at $dpi DPI"
    check_eq "$E2E_X,$E2E_Y" "$(((2560 - $(sx 738)) / 2)),$(((1440 - $(sx 448)) / 2))" "centred at $dpi DPI"
    wait_page 1
    xdotool windowfocus --sync "$E2E_WINDOW"
    e2e_sync
    shot page1
    ! ring_on_quick || fail "a focus ring before any key at $dpi DPI"
    # Tab and back, on 快速安装 again, now with its ring (sent until it shows).
    e2e_keys_until "the focus ring around 快速安装 at $dpi DPI" ring_on_quick Tab shift+Tab
    echo "ok: the focus ring at its place at $dpi DPI"
    shot ring

    click 自定义安装 545 369 136 30
    wait_page 3
    e2e_sync
    shot page3
    click 返回 218 391 150 40
    wait_page 1
    if [ "$dpi" == 144 ]; then
        click 快速安装 250 342 240 64
        wait_page 4 20
        e2e_check_installed "$(e2e_drive_c)/windows/禾岚物流网" 'C:\windows\禾岚物流网\'
    else
        click 自定义安装 545 369 136 30
        wait_page 3
        click 安装 370 391 150 40
        wait_page 4 20
    fi
    e2e_sync
    shot finished
    if [ "$dpi" == 120 ]; then
        click close 699 0 39 20
    else
        click 完成安装 294 391 150 40
    fi
    e2e_wait_exit "$E2E_PID"
    check_eq "$E2E_EXIT" 0 "exit code at $dpi DPI"
done
