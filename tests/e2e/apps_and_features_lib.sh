# Helpers of the end-to-end tests of the entry in Apps & features and of
# removal by the record. Source it after unattended_lib.sh.

AF_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\HelanSetup'
AF_USER_COPY_PARENT="$U_QUICK/Uninstall"
AF_ALL_COPY="$U_QUICK/Uninstall/AllUsers"

# Wine's console tools print in the ANSI code page (936 here): as UTF-8.
af_text() { iconv -f GBK -t UTF-8 | tr -d '\r'; }

# Wine's own list of Apps & features, as Settings shows it: key|||name.
af_list() { "${HELAN_WINE_CMD[@]}" uninstaller --list 2>/dev/null | af_text | grep -F '禾岚物流网' || true; }

# af_query HKCU|HKLM: the entry as reg query shows it ("" when missing).
# (Wine's reg prints its errors to the standard output: its status tells.)
af_query() {
    local out
    out=$("${HELAN_WINE_CMD[@]}" reg query "$1\\$AF_KEY" 2>/dev/null) && af_text <<<"$out" || true
}

# af_value HKCU|HKLM NAME: one text value of the entry.
af_value() {
    af_query "$1" | sed -n "s/^ *$2 *REG_SZ *//p"
}

# af_installed_copy: the Windows path of the copy the user's entry starts.
af_installed_copy() {
    local copy
    copy=$(af_value HKCU UninstallString)
    copy=${copy#\"}
    echo "${copy%%\"*}"
}

# af_wait_gone UNIX_PATH: waits (a minute at most) until nothing stands
# there: the second phase of a removal deletes the installed copy after the
# first phase has ended.
af_wait_gone() {
    for _ in $(seq 1 600); do [ -e "$1" ] || return 0; sleep 0.1; done
    fail "$1 is still there"
}

# af_copies: the program's copies and records in the prefix, one a line.
af_copies() { find "$U_QUICK" \( -name HelanSetup.exe -o -name 'HelanSetup-record.txt' \) 2>/dev/null | sort || true; }
