#!/usr/bin/env bash
# A double click on the upper part of 返回, where 快速安装 lies on the start
# page: the first click goes back to the start page, and the second, aimed at
# 返回, starts no installation there. A click made afterwards does.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3
xdotool mousemove --sync $((E2E_X + 300)) $((E2E_Y + 400)) click --repeat 2 --delay 80 1
# Handled once the program has taken later input: an installation started
# by the second click would show its progress page by then.
e2e_sync
e2e_screenshot after-double-click
e2e_expect_page 1
[ -e "$(e2e_drive_c)/windows/禾岚物流网" ] && fail "the second half of the double click installed"
echo "ok: nothing installed"
e2e_click 300 400
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/windows/禾岚物流网" 'C:\windows\禾岚物流网\'
e2e_finish
