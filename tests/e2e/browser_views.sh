#!/usr/bin/env bash
# Browser commands that name the 64-bit system's folders: %ProgramFiles%
# and %CommonProgramFiles% in a REG_EXPAND_SZ value, and the System32
# folder written out or as %SystemRoot%\System32. Each browser stands only
# in the native folder. Both builds find it there and write its path into
# the shortcuts as a 64-bit program reads it; the x86 build, which Windows
# shows SysWOW64 and the x86 Program Files, says in its log that it runs
# under WoW64. A variable that names nothing gives no browser (1603, no
# shortcut) in both.
# Programs that open an address only with their own arguments (rundll32's
# FileProtocolHandler, cmd /c start, named bare or in full) keep them in the
# shortcuts, with the address in the place of %1. A command that starts this
# installer is no browser: 1603, no shortcut, and the log says why.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"

wow64=否
[ "${HELAN_X86:-OFF}" == ON ] && wow64=是
command_key='HKCR\http\shell\open\command'

# case_of UNIX_FILE 'COMMAND' 'PATH' ['TARGET']: the browser at the file,
# the command registered as REG_EXPAND_SZ, a silent installation; the log
# names the browser PATH, and the shortcuts start it (TARGET: the name the
# shell resolves PATH to, when it differs).
case_of() {
    local file=$1 command=$2 want=$3 target=${4:-$3}
    echo "== $command"
    mkdir -p "$(dirname "$file")"
    cp "$E2E_BUILD/fake_browser.exe" "$file"
    "${HELAN_WINE_CMD[@]}" reg add "$command_key" /ve /t REG_EXPAND_SZ /d "$command" /f >/dev/null
    e2e_expect_exit '/S' 0
    u_log | grep -qF "（WoW64）：$wow64" || fail "the log does not say WoW64：$wow64"
    u_log | grep -qF "浏览器路径：$want" || fail "the log does not name the browser $want"
    local info
    info=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/lnk_info.exe" "${U_DESKTOP_WIN}禾岚物流网.lnk" | tr -d '\r')
    check_eq "$(grep '^target=' <<<"$info")" "target=$target" "the shortcut's target"
    u_remove_all
    rm -f "$file"
}

drive_c=$(e2e_drive_c)
case_of "$drive_c/Program Files/淺/b.exe" '"%ProgramFiles%\淺\b.exe" "%1"' 'C:\Program Files\淺\b.exe'
case_of "$drive_c/Program Files/Common Files/淺/b.exe" '"%CommonProgramFiles%\淺\b.exe" "%1"' \
    'C:\Program Files\Common Files\淺\b.exe'
case_of "$drive_c/windows/system32/淺b.exe" '"C:\windows\system32\淺b.exe" "%1"' 'C:\windows\system32\淺b.exe'
case_of "$drive_c/windows/system32/淺b.exe" '"%SystemRoot%\System32\淺b.exe" "%1"' 'C:\windows\System32\淺b.exe' \
    'C:\windows\system32\淺b.exe'

# host_case 'COMMAND' 'ARGUMENTS BEFORE THE ADDRESS' 'AFTER': the shortcuts
# start the System32 folder's program with these arguments around the
# address.
host_case() {
    local command=$1 before=$2 after=$3 name info
    echo "== $command"
    "${HELAN_WINE_CMD[@]}" reg add "$command_key" /ve /t REG_SZ /d "$command" /f >/dev/null
    e2e_expect_exit '/S' 0
    name=${command%% *}
    name=${name//\"/}
    name=${name##*\\}
    for pair in "禾岚物流网.lnk|$E2E_SITE" "禾岚物流云管理.lnk|$E2E_PORTAL"; do
        info=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/lnk_info.exe" "${U_DESKTOP_WIN}${pair%%|*}" | tr -d '\r')
        check_eq "$(grep '^target=' <<<"$info" | tr '[:upper:]' '[:lower:]')" \
            "target=c:\\windows\\system32\\${name,,}" "the target of ${pair%%|*}"
        check_eq "$(grep '^arguments=' <<<"$info")" "arguments=$before${pair#*|}$after" "the arguments of ${pair%%|*}"
    done
    u_remove_all
}
host_case 'rundll32.exe url.dll,FileProtocolHandler %1' 'url.dll,FileProtocolHandler ' ''
host_case '"C:\windows\system32\cmd.exe" /c start "" "%1"' '/c start "" "' '"'
host_case 'CMD.EXE /c start "" %L' '/c start "" ' ''

echo "== a host with nothing but the address, and this installer"
for command in 'rundll32.exe "%1"' "\"$U_SETUP_WIN\" \"%1\""; do
    "${HELAN_WINE_CMD[@]}" reg add "$command_key" /ve /t REG_SZ /d "$command" /f >/dev/null
    e2e_expect_exit '/S' 1603
    check_eq "$(find "$U_DESKTOP" -name '*.lnk' | wc -l)" 0 "shortcuts for the command $command"
    u_log | grep -qF '静默安装：未找到默认浏览器，未写入快捷方式' || fail "the log does not say no browser for $command"
    [[ $command != *HelanSetup* ]] || u_log | grep -qF '（不可用：是本安装程序）' ||
        fail "the log does not say the command starts this installer"
    u_remove_all
done

echo "== a variable that names nothing"
"${HELAN_WINE_CMD[@]}" reg add "$command_key" /ve /t REG_EXPAND_SZ /d '"%HelanNoSuchFolder%\b.exe" "%1"' /f >/dev/null
e2e_expect_exit '/S' 1603
check_eq "$(find "$U_DESKTOP" -name '*.lnk' | wc -l)" 0 "shortcuts without a browser"
u_log | grep -qF '浏览器路径：%HelanNoSuchFolder%\b.exe（不可用' || fail "the log does not refuse the unexpanded path"
u_remove_all
