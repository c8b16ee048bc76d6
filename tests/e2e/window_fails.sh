#!/usr/bin/env bash
# When the main window cannot be created (here: no display to create it on),
# the program shows its error message, shuts OLE down and ends with exit
# code -1 (255 as a Unix status).
source "$(dirname "$0")/lib.sh"
e2e_setup
unset DISPLAY
status=0
# The relay trace shows the calls the program makes on its way out.
WINEDEBUG=+relay timeout 120 "${HELAN_WINE_CMD[@]}" "$E2E_EXE" >"$E2E_OUT/relay.log" 2>&1 || status=$?
check_eq "$status" 255 "exit code without a main window"
# The calls of the thread that shows the error message, from that message on.
title=$(printf '禾岚物流网安装程序' | iconv -f UTF-8 -t GBK | od -An -tx1 | tr -d ' \n' | sed 's/../\\x&/g')
thread=$(grep -a -F "$title" "$E2E_OUT/relay.log" | grep -m1 -a ':Call user32.MessageBoxA(' | cut -d: -f1)
[ -n "$thread" ] || fail "no error message titled 禾岚物流网安装程序"
echo "ok: error message shown"
calls=$(grep -a "^$thread:Call " "$E2E_OUT/relay.log" | sed -n '/user32.MessageBoxA(/,$p' |
        grep -a -o -E '(MessageBoxA|OleUninitialize|ExitProcess)\([^)]*\)' | sed -E 's/\(([0-9a-f]*)[^)]*\)$/ \1/')
check_eq "$(echo "$calls" | awk '{print $1}' | tr '\n' ' ')" "MessageBoxA OleUninitialize ExitProcess " \
    "calls from the error message on"
check_eq "$(echo "$calls" | awk '/ExitProcess/ {print $2}')" "ffffffff" "ExitProcess code"
