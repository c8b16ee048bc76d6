#!/usr/bin/env bash
# What a screen reader hears, recorded by a listener in Wine (a WinEvent
# hook out of context, each event's accessible object read back):
# - a quick installation: each page change moves the focus to the new
#   page; the bar's value and the percentage are announced as they change,
#   fewer than 100 times; the end of the installation is one alert;
# - a custom page with a refused folder: the notice under the folder box is
#   announced once, as an alert.
# Each path's events are printed, one per line.
source "$(dirname "$0")/lib.sh"
e2e_setup

# listen NAME: starts the listener into $E2E_OUT/NAME.events, waits until
# its hook is set.
listen() {
    LISTEN_OUT="$E2E_OUT/$1.events"
    "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/event_listener.exe" "$(tr / '\\' <<<"Z:$LISTEN_OUT")" 120 >"$E2E_OUT/$1.ready" &
    LISTEN_PID=$!
    E2E_PIDS+=("$LISTEN_PID")
    e2e_wait_for "$E2E_DEADLINE" "the listener's hook" grep -q ready "$E2E_OUT/$1.ready"
}
# heard NAME: the events recorded, once the listener has seen the window go.
heard() {
    local status=0
    wait "$LISTEN_PID" || status=$?
    [ "$status" -eq 0 ] || fail "the listener ended with $status (3: the window never went)"
    echo "--- heard on the $1 path:"
    cat "$LISTEN_OUT"
    echo "---"
}
# count EVENT [NAME]: how many events of that kind (and name) were heard.
count() {
    awk -F'\t' -v e="$1" -v n="${2-}" '$1 == e && (n == "" || $3 == n) { c++ } END { print c + 0 }' "$LISTEN_OUT"
}
# line_of EVENT NAME: the line number of the first such event (0: none).
line_of() {
    awk -F'\t' -v e="$1" -v n="$2" '$1 == e && $3 == n { print NR; found = 1; exit } END { if (!found) print 0 }' \
        "$LISTEN_OUT"
}
# in_order WHAT LINE...: each line number is found (not 0) and after the one before.
in_order() {
    local what=$1 before=0 at
    shift
    for at in "$@"; do
        [ "$at" -gt "$before" ] || fail "$what: not heard in order (lines $*)"
        before=$at
    done
    echo "ok: $what"
}

echo "== a quick installation"
listen quick
e2e_start
e2e_wait_page 1
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_finish
heard quick
title=禾岚物流网安装程序
# The progress page has nothing to focus: the page itself (the window's
# client, named after the window) takes the reader's attention.
in_order "the focus on each page, in turn" "$(line_of focus 点击快速安装)" "$(line_of focus "$title")" \
    "$(line_of focus 完成安装)"
values=$(count value 安装进度)
names=$(awk -F'\t' '$1 == "name" && $3 ~ /^[0-9]+%$/ { c++ } END { print c + 0 }' "$LISTEN_OUT")
[ "$values" -ge 5 ] && [ "$values" -lt 100 ] || fail "the bar's value announced $values times (5..99 wanted)"
echo "ok: the bar's value announced $values times"
[ "$names" -ge 5 ] && [ "$names" -lt 100 ] || fail "the percentage announced $names times (5..99 wanted)"
echo "ok: the percentage announced $names times"
check_eq "$(count alert)" 1 "alerts on the quick path"
check_eq "$(count alert 安装完成)" 1 "alerts for the end"
in_order "the end after the last of the progress" "$(line_of value 安装进度)" "$(line_of alert 安装完成)"

echo "== a refused folder on the custom page"
listen custom
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3
e2e_park
e2e_remember_empty_notice
notice='安装目录不能含有下列字符：< > : " | ? *'
e2e_expect_refused 'C:\a<b' "$notice"
e2e_click "${E2E_CLOSE[@]}"
e2e_wait_exit "$E2E_PID"
heard custom
check_eq "$(count alert)" 1 "alerts on the custom path"
check_eq "$(count alert "$notice")" 1 "alerts with the notice's text"
[ "$(line_of focus 点击快速安装)" -gt 0 ] || fail "no focus on page 1"
echo "ok: page 1 focused"
