# Helpers of the end-to-end tests of the command line (unattended
# installation and removal). Source it after lib.sh and e2e_setup.

# Many short runs: keep Wine's server up between them (e2e_cleanup ends it).
# It refuses when a server of the prefix is still running (sourced late in a
# test): that one serves as well.
"$HELAN_WINESERVER" -p || true

U_USER=$(id -un)
U_SETUP_WIN="Z:$(tr / '\\' <<<"$E2E_EXE")"
U_PROBE=("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/exit_code.exe")

# The places of the prefix: Unix paths, and the Windows ones of the same.
U_DESKTOP=$(e2e_desktop)
U_DESKTOP_WIN="C:\\users\\$U_USER\\Desktop\\"
U_PUBLIC="$(e2e_drive_c)/users/Public/Desktop"
U_PUBLIC_WIN='C:\users\Public\Desktop\'
U_PROGRAMS="$(e2e_drive_c)/users/$U_USER/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
U_PROGRAMS_WIN="C:\\users\\$U_USER\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\"
U_COMMON_PROGRAMS="$(e2e_drive_c)/ProgramData/Microsoft/Windows/Start Menu/Programs"
U_COMMON_PROGRAMS_WIN='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\'
U_QUICK="$(e2e_drive_c)/windows/禾岚物流网"
U_QUICK_WIN='C:\windows\禾岚物流网\'
U_LOG="$(e2e_drive_c)/users/$U_USER/Temp/HelanSetup.log"

# The log of the last run, UTF-8 without its byte-order mark and CRs.
u_log() { sed '1s/^\xEF\xBB\xBF//' "${1:-$U_LOG}" | tr -d '\r'; }

# u_check_link 'WINDOWS PATH.lnk' ADDRESS 'ICON PATH': the shortcut shows the
# icon and, read back by the shell, starts Wine's browser with ADDRESS; one
# for every user (on the public desktop, in the common Start menu) hands
# ADDRESS to the shell through the system folder's rundll32.exe.
u_check_link() {
    local info target='C:\windows\system32\winebrowser.exe' arguments=$2
    if [[ $1 == "$U_PUBLIC_WIN"* || $1 == "$U_COMMON_PROGRAMS_WIN"* ]]; then
        target='C:\windows\system32\rundll32.exe'
        arguments="url.dll,FileProtocolHandler $2"
    fi
    info=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/lnk_info.exe" "$1" | tr -d '\r')
    check_eq "$(grep '^target=' <<<"$info" | tr '[:upper:]' '[:lower:]')" "target=${target,,}" "target of $1"
    check_eq "$(grep '^arguments=' <<<"$info")" "arguments=$arguments" "arguments of $1"
    check_eq "$(grep '^icon=' <<<"$info")" "icon=$3" "icon of $1"
}

# u_check_links UNIX_FOLDER 'WINDOWS FOLDER\' 'INSTALL FOLDER\': both
# shortcuts in the folder, and no other shortcut.
u_check_links() {
    u_check_link "${2}禾岚物流网.lnk" "$E2E_SITE" "${3}禾岚物流网.ico"
    u_check_link "${2}禾岚物流云管理.lnk" "$E2E_PORTAL" "${3}禾岚物流网.ico"
    check_eq "$(find "$1" -maxdepth 1 -name '*.lnk' | wc -l)" 2 "shortcuts in $2"
}

# u_foreign_link UNIX_PATH.lnk TARGET ICON: a shortcut that is not ours.
u_foreign_link() {
    "${U_PROBE[@]}" link "$(u_win_path "$1")" "$2" "$3" || fail "cannot write the shortcut $1"
}

# The Windows path of a Unix path inside drive_c. (Wine takes its
# arguments in UTF-8 and hands them to the program in its code page.)
u_win_path() { printf 'C:%s' "${1#"$(e2e_drive_c)"}" | tr / '\\'; }

# Everything of ours the prefix may hold, one path a line ("" when clean).
u_ours() {
    local place
    for place in "$U_DESKTOP" "$U_PUBLIC"; do
        ls -d "$place"/禾岚物流网.lnk "$place"/禾岚物流云管理.lnk 2>/dev/null || true
    done
    ls -d "$U_PROGRAMS/禾岚物流网" "$U_COMMON_PROGRAMS/禾岚物流网" "$U_QUICK" 2>/dev/null || true
    find "$(e2e_drive_c)" -name '禾岚物流网.ico' 2>/dev/null || true
}

# u_remove_all: /UNINSTALL /S ends with 0 and leaves nothing of ours.
u_remove_all() {
    e2e_expect_exit '/UNINSTALL /S' 0
    check_eq "$(u_ours)" "" "what is left of ours after /UNINSTALL /S"
}

# Every file and folder under drive_c made, changed or removed since
# u_mark, the log and Wine's own temporary files aside: the two listings
# (names, times to the nanosecond, sizes) compared, whatever the clock's
# steps.
u_listing() {
    find "$(e2e_drive_c)" ! -path '*/Temp' ! -path '*/Temp/*' -printf '%p\t%T@\t%s\n' 2>/dev/null | sort
}
u_mark() { u_listing >"$E2E_OUT/mark"; }
u_changed() {
    u_listing | diff "$E2E_OUT/mark" - | sed -n 's/^[<>] //p' | cut -f1 | sort -u
}

# Watches the display for windows being mapped (shown), from u_watch_start
# to u_watch_stop, which prints how many were. Each end waits for a marker
# (a property set on the root window) to come through the watch: it then
# sees everything the display did between the two.
u_watch_marks() {
    local n
    n=$(grep -c '(HELAN_WATCH)' "$E2E_OUT/xev.log" 2>/dev/null || true)
    echo "${n:-0}"
}
# u_watch_through: sets the marker until the watch has seen it once more.
u_watch_through() {
    local before deadline
    before=$(u_watch_marks)
    deadline=$(($(date +%s%N) + E2E_DEADLINE * 1000000000))
    while [ "$(u_watch_marks)" -le "$before" ]; do
        [ "$(date +%s%N)" -le "$deadline" ] || fail "the watch of the display does not answer"
        xprop -root -f HELAN_WATCH 8s -set HELAN_WATCH mark
        sleep 0.1
    done
}
u_watch_start() {
    xev -root -event substructure -event property >"$E2E_OUT/xev.log" 2>&1 &
    U_XEV=$!
    E2E_PIDS+=("$U_XEV")
    u_watch_through
}
u_watch_stop() {
    u_watch_through
    kill "$U_XEV" 2>/dev/null || true
    wait "$U_XEV" 2>/dev/null || true
    grep -c '^MapNotify' "$E2E_OUT/xev.log" || true
}

# u_hold MODE 'WINDOWS PATH': holds the file open (MODE hold: no sharing;
# hold-shared: reading shared) until u_release.
u_hold() {
    rm -f "$E2E_OUT/release" "$E2E_OUT/hold.out"
    "${U_PROBE[@]}" "$1" "$2" "Z:$(tr / '\\' <<<"$E2E_OUT/release")" >"$E2E_OUT/hold.out" &
    U_HOLDER=$!
    E2E_PIDS+=("$U_HOLDER")
    u_held() { grep -q held "$E2E_OUT/hold.out" 2>/dev/null; }
    e2e_wait_for "$E2E_DEADLINE" "$2 to be held ($1)" u_held
}
u_release() {
    touch "$E2E_OUT/release"
    wait "$U_HOLDER"
}
