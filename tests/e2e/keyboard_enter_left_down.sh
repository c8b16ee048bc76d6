#!/usr/bin/env bash
# An Enter whose release never reached a window. The program's usage
# message takes Enter's press and closes on it; the release is sent to the
# window that is gone, so the display keeps Enter down (as Windows keeps a
# key down whose release went to another desktop or to a closed window).
# Wine then marks every later press of Enter as a repeat of it. Driven by
# keyboard alone, the next program must still install on Enter in the
# folder box, and end on Enter on 完成安装.
#
# The display's own Enter stays down, and the display drops a second press
# of a key that is down: the later Enters are the keypad's, which Windows
# (and Wine) take for the same key, VK_RETURN, already down. A key that is
# down but not held sends no repeats: the display's repeat delay is an hour.
source "$(dirname "$0")/lib.sh"
E2E_XVFB_OPTIONS=(-ardelay 3600000)
e2e_setup

"${HELAN_WINE_CMD[@]}" "$E2E_EXE" '/?' &
E2E_PID=$!
E2E_PIDS+=("$E2E_PID")
message=$(e2e_find_window)
e2e_wait_painted "$message"
xdotool windowfocus --sync "$message"
xdotool keydown Return
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after Enter in the usage message"
# To the window that is gone: reaches nobody.
xdotool keyup --window "$message" Return 2>/dev/null || true

key() { xdotool key --window "$E2E_WINDOW" --clearmodifiers "$@"; }
e2e_start
xdotool windowfocus --sync "$E2E_WINDOW"
key Tab          # 自定义安装
key space
e2e_wait_page 3
xdotool type --window "$E2E_WINDOW" --delay 40 'C:\EnterLeftDown'
key KP_Enter     # the first Enter this window sees: it installs
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/EnterLeftDown" 'C:\EnterLeftDown\'
key KP_Enter 2>/dev/null || true
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after Enter on 完成安装"
