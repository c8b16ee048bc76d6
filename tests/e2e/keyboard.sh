#!/usr/bin/env bash
# The wizard without a mouse. Quick path: Enter on page 1, Enter on page 4.
# Custom path: Tab, Space, a typed folder, Esc (nothing), Enter, Enter. Both
# install what a click installs and end with exit code 0. The focus ring
# shows only after the first key: screenshots before and after Tab.
source "$(dirname "$0")/lib.sh"
e2e_setup

# Keys reach the program in the order they are sent, after the window took
# the keyboard: each test waits for what its keys must bring about.
key() { xdotool key --window "$E2E_WINDOW" --clearmodifiers "$@"; }
# A key that ends the program, typed into the focused window as the
# keyboard types it: the window may be gone before the release, which must
# still reach the display. (Sent to the window by its id, the release of a
# key that closed it goes nowhere, and the display keeps the key down.)
last_key() { xdotool key --clearmodifiers "$@"; }

# The pixels around 快速安装 (where the ring goes, outside the button).
ring_area() { import -window root -crop "252x76+$((E2E_X + 244))+$((E2E_Y + 336))" -depth 8 rgb:- | md5sum; }
ring_shown() { [ "$(ring_area)" != "$before" ]; }

# Quick path.
e2e_start
e2e_park
e2e_wait_ready
xdotool windowfocus --sync "$E2E_WINDOW"
# Taking the keyboard draws nothing: the window has it once it takes later
# input.
e2e_sync
e2e_screenshot no-ring
before=$(ring_area)
# Tab and back, to 快速安装 again, now with its ring: sent again each second
# until the ring shows.
e2e_keys_until "the focus ring around 快速安装 after the first key" ring_shown Tab shift+Tab
e2e_screenshot ring-on-quick
echo "ok: the ring shows after the first key"
key Return
e2e_wait_ready 4
e2e_screenshot page4-keyboard
e2e_check_installed "$(e2e_drive_c)/windows/禾岚物流网" 'C:\windows\禾岚物流网\'
last_key Return
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after Enter on 完成安装"

# Custom path, in a fresh desktop.
rm -f "$(e2e_desktop)"/*.lnk
e2e_start
e2e_wait_ready
xdotool windowfocus --sync "$E2E_WINDOW"
key Tab          # 自定义安装
key space
e2e_wait_ready 3
e2e_screenshot page3-keyboard
# The box has the focus with its text selected: typing replaces it. Esc
# does nothing: the Enter after it still installs into the typed folder.
xdotool type --window "$E2E_WINDOW" --delay 40 'C:\KeyboardApps'
key Escape
key Return       # Enter in the box presses 安 装
e2e_wait_ready 4
e2e_check_installed "$(e2e_drive_c)/KeyboardApps" 'C:\KeyboardApps\'
last_key Return
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after the custom path by keyboard"
