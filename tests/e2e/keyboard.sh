#!/usr/bin/env bash
# The wizard without a mouse. Quick path: Enter on page 1, Enter on page 4.
# Custom path: Tab, Space, a typed folder, Enter, Enter. Both install what a
# click installs and end with exit code 0. The focus ring shows only after
# the first key: screenshots before and after Tab.
source "$(dirname "$0")/lib.sh"
e2e_setup

key() {
    xdotool key --window "$E2E_WINDOW" --clearmodifiers "$@"
    sleep 0.4
}
# A key that ends the program: the window may be gone before the key's
# release reaches it, which xdotool reports as an X error. The exit code
# checked after it tells whether the key did its job.
last_key() {
    xdotool key --window "$E2E_WINDOW" --clearmodifiers "$@" 2>/dev/null || true
}

# The pixels around 快速安装 (where the ring goes, outside the button).
ring_area() { import -window root -crop "252x76+$((E2E_X + 244))+$((E2E_Y + 336))" -depth 8 rgb:- | md5sum; }

# Quick path.
e2e_start
xdotool windowfocus --sync "$E2E_WINDOW"
sleep 0.5
e2e_screenshot no-ring
before=$(ring_area)
key Tab
key shift+Tab   # back on 快速安装, now with its ring
e2e_screenshot ring-on-quick
[ "$(ring_area)" != "$before" ] || fail "no focus ring after the first key"
echo "ok: the ring shows after the first key"
key Return
e2e_wait_page 4
e2e_screenshot page4-keyboard
e2e_check_installed "$(e2e_drive_c)/windows/禾岚物流网" 'C:\windows\禾岚物流网\'
last_key Return
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after Enter on 完成安装"

# Custom path, in a fresh desktop.
rm -f "$(e2e_desktop)"/*.lnk
e2e_start
xdotool windowfocus --sync "$E2E_WINDOW"
sleep 0.5
key Tab          # 自定义安装
key space
e2e_wait_page 3
e2e_screenshot page3-keyboard
# The box has the focus with its text selected: typing replaces it.
xdotool type --window "$E2E_WINDOW" --delay 40 'C:\KeyboardApps'
sleep 0.3
key Escape       # nothing happens
e2e_expect_page 3
key Return       # Enter in the box presses 安 装
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/KeyboardApps" 'C:\KeyboardApps\'
last_key Return
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after the custom path by keyboard"
