#!/usr/bin/env bash
# The start page in a real window: inside the page container only the two
# picture buttons show (nothing of pages 2 to 4), and the buttons' faces
# follow the real mouse: hover, pressed while held, normal again when the
# pointer leaves. A press that is released off the button starts nothing.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start

# crop NAME X Y W H: a piece of the screen at window coordinates.
crop() {
    import -window root -crop "$4x$5+$((E2E_X + $2))+$((E2E_Y + $3))" +repage "$E2E_OUT/$1.png"
}
# differ A B: the number of pixels where two crops differ.
differ() { compare -metric AE "$E2E_OUT/$1.png" "$E2E_OUT/$2.png" null: 2>&1 || true; }
expect_differ() {
    local n
    n=$(differ "$1" "$2")
    [ "${n%.*}" -gt "$3" ] || fail "$1 and $2 differ in $n pixels, expected more than $3"
    echo "ok: $1 and $2 differ in $n pixels"
}
expect_same() { check_eq "$(differ "$1" "$2")" 0 "pixels differing between $1 and $2"; }
# shows NAME X Y W H REFERENCE TEST N: crops NAME and compares it with
# REFERENCE: true when the count of differing pixels passes [ count TEST N ].
shows() {
    local n
    crop "$1" "$2" "$3" "$4" "$5"
    n=$(differ "$6" "$1")
    [ "${n%.*}" "$7" "$8" ]
}

# The pointer parked on the background, and everything before handled.
e2e_sync
e2e_screenshot page1
crop container 58 258 624 189

# Nothing of the other pages: no push-button or progress blue, no black
# caption text and no white box anywhere in the container outside the two
# picture buttons (the ground is a light orange with faint dots).
convert "$E2E_OUT/container.png" \
    -fill black -draw "rectangle 192,84 431,147" -draw "rectangle 487,111 622,140" \
    "$E2E_OUT/container_masked.png"
count() { convert "$E2E_OUT/container_masked.png" -alpha off -fx "$1" -format '%[fx:int(mean*w*h+0.5)]' info:; }
check_eq "$(count '(b > r + 0.15) ? 1 : 0')" 0 "blue pixels in the container outside the picture buttons"
check_eq "$(count '(r > 0.02 && r < 0.3 && g < 0.3 && b < 0.3) ? 1 : 0')" 0 \
    "dark text pixels in the container outside the picture buttons"
check_eq "$(count '(r > 0.995 && g > 0.995 && b > 0.995) ? 1 : 0')" 0 \
    "white pixels in the container outside the picture buttons"
# ... and the quick-install button itself is there, orange-red.
read -r r g b < <(e2e_pixel 262 374)
[ "$r" -gt 180 ] && [ "$g" -lt 150 ] && [ "$b" -lt 120 ] || fail "quick-install button not shown ($r $g $b)"
echo "ok: quick-install button shown"

# The faces follow the mouse: each face is waited for, and compared.
check_faces() {  # NAME X Y W H: the control's box
    local name=$1 x=$2 y=$3 w=$4 h=$5 cx=$(($2 + $4 / 2)) cy=$(($3 + $5 / 2))
    e2e_sync
    crop "${name}_normal" "$x" "$y" "$w" "$h"
    e2e_point_until "the hover face of $name" "$cx" "$cy" \
        shows "${name}_hover" "$x" "$y" "$w" "$h" "${name}_normal" -gt 100
    xdotool mousedown 1
    e2e_wait_for "$E2E_DEADLINE" "the pressed face of $name" \
        shows "${name}_pressed" "$x" "$y" "$w" "$h" "${name}_hover" -gt 100
    # Held but moved off: normal again; released there: no click (handled
    # once the program has taken later input).
    e2e_point_until "the normal face of $name while the button is held off it" 20 250 \
        shows "${name}_held_off" "$x" "$y" "$w" "$h" "${name}_normal" -eq 0
    xdotool mouseup 1
    e2e_sync
    crop "${name}_released" "$x" "$y" "$w" "$h"
    expect_differ "${name}_normal" "${name}_hover" 100
    expect_differ "${name}_normal" "${name}_pressed" 100
    expect_differ "${name}_hover" "${name}_pressed" 100
    expect_same "${name}_normal" "${name}_held_off"
    expect_same "${name}_normal" "${name}_released"
}
check_faces quick 250 342 240 64
check_faces custom 545 369 136 30
check_faces close 699 0 39 20

# Still on page 1 with nothing started: the container is as it was.
e2e_sync
crop container_after 58 258 624 189
expect_same container container_after
e2e_screenshot end
