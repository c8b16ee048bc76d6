#!/usr/bin/env bash
# /UNINSTALL with a person in front of it, after each kind of installation:
# - its question names what is installed: the current user's installation,
#   every user's, both, or (none found) what the search by name looks at;
# - its message gives the same count as its log, listed by kind, and that
#   count is the number of things the log says went, one by one;
# - started from Apps & features (two phases), its message says that the
#   copy and the record go next, and the log counts them after it.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"

u_start() {
    "${U_PROBE[@]}" run "\"$U_SETUP_WIN\" $1" >"$E2E_OUT/run.out" &
    U_PID=$!
    E2E_PIDS+=("$U_PID")
    E2E_WINDOW=$(e2e_find_window)
}
u_other_window_shown() { e2e_program_windows | grep -vx "$E2E_WINDOW" >/dev/null; }
u_next_window() {
    e2e_wait_for "$E2E_DEADLINE" "the program's next window" u_other_window_shown
    E2E_WINDOW=$(e2e_program_windows | grep -vx "$E2E_WINDOW" | head -1)
}
u_finish() {
    wait "$U_PID"
    U_EXIT=$(tr -d '\r' <"$E2E_OUT/run.out")
    U_EXIT=${U_EXIT#exit=}
}
# The text of the message box in front, once there is one.
u_message() {
    local out status=0
    out=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/read_window.exe" message "$E2E_DEADLINE" | tr -d '\r') || status=$?
    [ "$status" -eq 0 ] || fail "no message box in front: $out"
    echo "$out"
}

# INSTALLS (";" between runs) | what the question must name | what it must not
# | kinds the count must list. An installation for every user replaces the
# user's own: both are there when the user's entry stays from elsewhere (an
# earlier version's installation, another administrator's run), planted as
# "HKCU entry".
rounds=(
    "/S|（当前用户的安装）|所有用户|快捷方式 2 个、图标文件 1 个、|“应用和功能”中的条目 1 个、卸载程序副本 1 个、安装记录 1 个。"
    "/ALLUSERS /S|（所有用户的安装）|当前用户|快捷方式 2 个、图标文件 1 个、|“应用和功能”中的条目 1 个、卸载程序副本 1 个、安装记录 1 个。"
    "/ALLUSERS /S;HKCU entry|（当前用户的安装和所有用户的安装）|没有找到|快捷方式 2 个、|“应用和功能”中的条目 2 个、卸载程序副本 1 个、安装记录 1 个。"
    "|没有找到禾岚物流网的安装记录|“应用和功能”|没有找到需要删除的内容。|"
)
n=0
for round in "${rounds[@]}"; do
    n=$((n + 1))
    IFS='|' read -r installs named absent kinds_start kinds_end <<<"$round"
    echo "== installed by '${installs}'"
    IFS=';' read -ra runs <<<"$installs"
    for run in "${runs[@]}"; do
        if [ "$run" == "HKCU entry" ]; then
            "${HELAN_WINE_CMD[@]}" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\HelanSetup' \
                /v DisplayName /t REG_SZ /d 禾岚物流网 /f >/dev/null 2>&1 || fail "no entry planted"
        else
            e2e_expect_exit "$run" 0
        fi
    done

    u_start '/UNINSTALL'
    question=$(u_message)
    grep -qF -- "$named" <<<"$question" || fail "the question does not name '$named': $question"
    ! grep -qF -- "$absent" <<<"$question" || fail "the question names '$absent': $question"
    echo "ok: the question names $named"
    e2e_dialog_key "$E2E_WINDOW" Return
    u_next_window
    summary=$(u_message)
    e2e_screenshot "summary-$n" >/dev/null
    e2e_dialog_key "$E2E_WINDOW" Return
    u_finish
    check_eq "$U_EXIT" 0 "exit code of the removal"

    log=$(u_log)
    first=$(head -1 <<<"$summary")
    check_eq "$(sed -n 's/^\[[^]]*\] 删除结果：//p' <<<"$log")" "$first" "the log's count"
    [[ $first == *"$kinds_start"*"$kinds_end" ]] || fail "the count does not list '$kinds_start…$kinds_end': $first"
    # One by one, as the log tells what went: files and folders, entries.
    gone=$(grep -cE '^\[[^]]*\] 已删除 ' <<<"$log" || true)
    entries=$(grep -cE '^\[[^]]*\] 删除“应用和功能”中的条目（.*）：已删除$' <<<"$log" || true)
    if [ -n "$installs" ]; then
        check_eq "$first" "已删除 $((gone + entries)) 项：${first#*项：}" "the count against the log's lines"
    else
        check_eq "$((gone + entries))" 0 "things gone with nothing installed"
    fi
    check_eq "$(u_ours)" "" "what is left of ours"
done

# From Apps & features: the installed copy starts a temporary one, whose
# message comes before the copy and the record can go. The message says so,
# its count is again the log's, and the log then counts what went after.
echo "== from Apps & features"
e2e_expect_exit '/S' 0
"${HELAN_WINE_CMD[@]}" uninstaller --remove HelanSetup >"$E2E_OUT/remove.out" 2>&1 &
remover=$!
E2E_PIDS+=("$remover")
E2E_WINDOW=$(e2e_find_window)
question=$(u_message)
grep -qF '（当前用户的安装）' <<<"$question" || fail "the question does not name the user's installation: $question"
e2e_dialog_key "$E2E_WINDOW" Return
u_next_window
summary=$(u_message)
e2e_dialog_key "$E2E_WINDOW" Return
wait "$remover" || fail "uninstaller --remove failed: $(cat "$E2E_OUT/remove.out")"
grep -qF '卸载程序副本和安装记录在关闭本消息后删除。' <<<"$summary" || fail "the message does not say the copy goes next: $summary"
u_after_logged() { u_log | grep -q '\] 随后删除：'; }
e2e_wait_for "$E2E_DEADLINE" "the log to count what went after the message" u_after_logged
log=$(u_log)
check_eq "$(sed -n 's/^\[[^]]*\] 删除结果：//p' <<<"$log")" "$(head -1 <<<"$summary")" "the log's count in two phases"
grep -qF '继续写入本日志：' <<<"$log" || fail "the second phase's lines follow no separator"
after=$(sed -n 's/^\[[^]]*\] 随后删除：//p' <<<"$log")
[[ $after == 已删除*"卸载程序副本 1 个、安装记录 1 个。" ]] || fail "the log does not count the copy and the record: $after"
echo "ok: then $after"
