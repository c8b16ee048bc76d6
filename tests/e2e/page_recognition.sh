#!/usr/bin/env bash
# The other tests' page recogniser (e2e_page, lib.sh) against the real
# window in the states each page can be in: the buttons hovered and
# pressed, the focus ring, a notice, the bar empty (0 %) and filling, every
# box ticked. Each state is first waited for on the screen (the pixels of
# its control change), then the page must be told; the bar at 0 % is told
# in the window's own drawing of it (page_screenshots).
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start

# crop NAME X Y W H: a piece of the window at layout coordinates.
crop() { import -window root -crop "$4x$5+$((E2E_X + $2))+$((E2E_Y + $3))" +repage "$E2E_OUT/$1.png"; }
changed_from() {  # changed_from X Y W H: the piece differs from ref.png
    crop now "$@"
    e2e_differing_pixels "$E2E_OUT/ref.png" "$E2E_OUT/now.png" -gt 20
}
# in_state WHAT PAGE X Y W H COMMAND...: runs COMMAND (the input), waits
# until the box X Y W H shows a change, and expects page PAGE.
in_state() {
    local what=$1 page=$2
    local box=("$3" "$4" "$5" "$6")
    shift 6
    crop ref "${box[@]}"
    if [ "$1" == point ]; then
        # A motion goes again until its effect shows.
        e2e_point_until "$what to show" "$2" "$3" changed_from "${box[@]}"
    else
        "$@"
        e2e_wait_for "$E2E_DEADLINE" "$what to show" changed_from "${box[@]}"
    fi
    e2e_expect_page_drawn "$page" >/dev/null
    echo "ok: page $page told with $what"
}
point() { xdotool mousemove --sync $((E2E_X + $1)) $((E2E_Y + $2)); }
# Tab and back lands on 快速安装 again, however often: sent until the ring shows.
changed_from_ring() { changed_from 244 336 252 76; }
key() { xdotool key --window "$E2E_WINDOW" --clearmodifiers "$@"; }
# A press held on a button, then moved off and released there: no click.
release_off() { e2e_park; xdotool mouseup 1; e2e_sync; }

echo "== page 1"
e2e_sync
e2e_expect_page 1
in_state "快速安装 hovered" 1 250 342 240 64 point 370 374
in_state "快速安装 pressed" 1 250 342 240 64 xdotool mousedown 1
release_off
in_state "自定义安装 hovered" 1 545 369 136 30 point 613 384
e2e_park
xdotool windowfocus --sync "$E2E_WINDOW"
in_state "the focus ring around 快速安装" 1 244 336 252 76 e2e_keys_until "the focus ring around 快速安装" \
    changed_from_ring Tab shift+Tab

echo "== page 3"
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3
in_state "安 装 hovered" 3 370 391 150 40 point 445 411
in_state "安 装 pressed" 3 370 391 150 40 xdotool mousedown 1
release_off
in_state "选择 hovered" 3 615 326 56 27 point 643 339
e2e_park
refuse() { e2e_type_folder 'Apps'; e2e_click "${E2E_INSTALL[@]}"; }
in_state "a notice" 3 115 356 502 24 refuse
in_state "the focus ring around 返回" 3 212 385 162 52 key Tab Tab Tab

echo "== page 2"
# As the window draws it, with the bar empty (as the page opens: it stays so
# for half a second, too short to be sure to catch on the screen) and at 42%.
"${HELAN_WINE_CMD[@]}" "$E2E_BUILD/page_screenshots.exe" "$E2E_OUT/drawn" >/dev/null
for picture in page1 page2-start page2 page3 page4; do
    want=${picture:4:1}
    check_eq "$(e2e_page_in_picture "$E2E_OUT/drawn/$picture.png")" "$want" "page told in $picture.png"
done
# On the screen, watched from the click on: page 2 between pages 3 and 4.
e2e_type_folder 'C:\Recognised'
e2e_click "${E2E_INSTALL[@]}"
deadline=$(($(date +%s%N) + E2E_DEADLINE * 1000000000))
seen=
while shown=$(e2e_page_drawn); [ "$shown" != 4 ]; do
    [ "$(date +%s%N)" -le "$deadline" ] || fail "no finish page; pages seen:$seen"
    [ "${seen##* }" == "$shown" ] || seen="$seen $shown"
done
seen="$seen 4"
echo "pages seen:$seen"
[[ "$seen" == *" 2 4" ]] || fail "the progress page was not told before page 4"
[[ "$seen" != *" 1"* ]] || fail "page 1 told during the installation"
echo "ok: page 2 told on the screen"

echo "== page 4"
e2e_sync
in_state "创建快捷方式 ticked" 4 306 300 128 24 e2e_click "${E2E_BOX_SHORTCUTS[@]}"
in_state "立即运行 ticked" 4 306 327 128 24 e2e_click "${E2E_BOX_RUN_NOW[@]}"
in_state "创建开始菜单 ticked" 4 306 354 158 24 e2e_click "${E2E_BOX_START_MENU[@]}"
e2e_park
in_state "完成安装 hovered" 4 294 391 150 40 point 369 411
in_state "完成安装 pressed" 4 294 391 150 40 xdotool mousedown 1
release_off
e2e_expect_page_drawn 4
e2e_finish
