#!/usr/bin/env bash
# The program under four ANSI code pages, as Windows in four languages runs
# it: 936 (Simplified Chinese), 950 (Traditional Chinese), 1252 (English)
# and 932 (Japanese); Wine takes the code page from the Unix locale. Each in
# a fresh prefix whose names lie outside GBK and beyond the BMP (Jörg 䶮𠨌):
# the default browser's folder, the desktop (redirected through User Shell
# Folders), the log's folder, and the install folders typed and given with
# /D=. In each:
# - the custom installation into a typed folder;
# - the quick installation by clicks, the finish page with its three boxes
#   ticked (a shortcut deleted meanwhile comes back, a Start-menu folder, the
#   site opened in the browser), the shortcuts read back exactly;
# - /UNINSTALL /S removes all of it;
# - /S /D= and /UNINSTALL /S /D=;
# - refused before anything is made: a /D= folder one character too long for
#   the icon's name (87), and one with a surrogate without its partner
#   (1603 here: Wine cannot give such a name to the file system; the log
#   shows it as U+FFFD).
# Screenshots of pages 1, 3 and 4 stay in build/win64/e2e/code_pages/<locale>/.
source "$(dirname "$0")/lib.sh"
e2e_setup

RARE='Jörg 䶮𠨌'
USER_NAME=$(id -un)
BASE_OUT=$E2E_OUT

# A fresh prefix for LOCALE with the rare names in place.
prepare_locale() {
    local locale=$1
    [ -n "${WINEPREFIX:-}" ] && "$HELAN_WINESERVER" -k 2>/dev/null || true
    E2E_OUT=$BASE_OUT/$locale
    mkdir -p "$E2E_OUT"
    helan_wine_locale "$locale"
    helan_wine_prefix_copy "$E2E_BUILD/wine/template" "$E2E_OUT/prefix"
    helan_wine_env "$E2E_OUT/prefix"
    "$HELAN_WINESERVER" -p
    DRIVE_C=$WINEPREFIX/drive_c
    DESKTOP="$DRIVE_C/users/$USER_NAME/$RARE 桌面"
    DESKTOP_WIN="C:\\users\\$USER_NAME\\$RARE 桌面\\"
    mkdir -p "$DESKTOP"
    "${HELAN_WINE_CMD[@]}" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
        /v Desktop /t REG_EXPAND_SZ /d "%USERPROFILE%\\$RARE 桌面" /f >/dev/null 2>&1 ||
        fail "cannot redirect the desktop"
    BROWSER_DIR="$DRIVE_C/Program Files/$RARE"
    BROWSER_WIN="C:\\Program Files\\$RARE\\browser.exe"
    mkdir -p "$BROWSER_DIR"
    cp "$E2E_BUILD/fake_browser.exe" "$BROWSER_DIR/browser.exe"
    "${HELAN_WINE_CMD[@]}" reg add 'HKCR\http\shell\open\command' /ve /d "\"$BROWSER_WIN\" \"%1\"" /f \
        >/dev/null 2>&1 || fail "cannot set the browser"
    LOG_DIR="$DRIVE_C/$RARE 日志"
    LOG_WIN="C:\\$RARE 日志\\安装.log"
    mkdir -p "$LOG_DIR"
    e2e_keep_desktop
}

# SHORTCUT_WIN ADDRESS ICON_WIN: the shortcut starts the rare browser with
# ADDRESS in its folder and shows the icon, every field read back exactly.
check_link() {
    local info
    info=$("${HELAN_WINE_CMD[@]}" "$E2E_BUILD/lnk_info.exe" "$1" | tr -d '\r')
    check_eq "$(grep '^target=' <<<"$info")" "target=$BROWSER_WIN" "target of $1"
    check_eq "$(grep '^arguments=' <<<"$info")" "arguments=$2" "arguments of $1"
    check_eq "$(grep '^workdir=' <<<"$info")" "workdir=${BROWSER_WIN%\\*}\\" "working folder of $1"
    check_eq "$(grep '^icon=' <<<"$info")" "icon=$3" "icon of $1"
}

# FOLDER_UNIX FOLDER_WIN(ending in \): the icon file, and both shortcuts on
# the redirected desktop pointing at it.
check_installed() {
    cmp "$1/禾岚物流网.ico" "$E2E_SOURCE/res/app_icon.ico" || fail "no icon file in $2"
    echo "ok: icon file in $2"
    check_link "${DESKTOP_WIN}禾岚物流网.lnk" "$E2E_SITE" "${2}禾岚物流网.ico"
    check_link "${DESKTOP_WIN}禾岚物流云管理.lnk" "$E2E_PORTAL" "${2}禾岚物流网.ico"
    check_eq "$(find "$DESKTOP" -name '*.lnk' | wc -l)" 2 "shortcuts on the desktop"
}

# Waits for a file to hold TEXT.
wait_file_has() {
    e2e_wait_for "$E2E_DEADLINE" "$1 to hold '$2'" grep -qF -- "$2" "$1"
    echo "ok: $(basename "$1") has '$2'"
}

quick_by_clicks() {
    local acp=$1 log="$LOG_DIR/安装.log" programs
    programs="$DRIVE_C/users/$USER_NAME/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/禾岚物流网"
    e2e_start "/LOG=$LOG_WIN"
    e2e_wait_page 1
    e2e_wait_page_drawn 1 >/dev/null
    e2e_screenshot page1
    e2e_click "${E2E_QUICK[@]}"
    e2e_wait_page 4 20
    e2e_wait_page_drawn 4 >/dev/null
    e2e_screenshot page4
    check_installed "$DRIVE_C/windows/禾岚物流网" 'C:\windows\禾岚物流网\'
    # The finish page: each box asks for its part.
    rm "$DESKTOP/禾岚物流云管理.lnk"
    e2e_click "${E2E_BOX_SHORTCUTS[@]}"
    e2e_click "${E2E_BOX_RUN_NOW[@]}"
    e2e_click "${E2E_BOX_START_MENU[@]}"
    e2e_finish
    check_link "${DESKTOP_WIN}禾岚物流云管理.lnk" "$E2E_PORTAL" 'C:\windows\禾岚物流网\禾岚物流网.ico'
    check_eq "$(ls "$programs" | sort | tr '\n' '|')" '禾岚物流云管理.lnk|禾岚物流网.lnk|' "the Start-menu folder"
    wait_file_has "$BROWSER_DIR/browser.exe.log" "$E2E_SITE"
    # The log in the rare folder: UTF-8 with its mark, every name exact.
    check_eq "$(head -c 3 "$log" | od -An -tx1 | tr -d ' ')" efbbbf "the log's byte-order mark"
    iconv -f UTF-8 -t UTF-8 "$log" >/dev/null || fail "the log is no valid UTF-8"
    wait_file_has "$log" "代码页 $acp，"
    wait_file_has "$log" "浏览器路径：$BROWSER_WIN"
    wait_file_has "$log" "桌面：$DESKTOP_WIN"
    wait_file_has "$log" "安装结束：目录 是，图标 是，快捷方式“禾岚物流网” 是，快捷方式“禾岚物流云管理” 是"
}

remove_all() {
    e2e_expect_exit "/UNINSTALL /S $*" 0
    local left
    left=$(find "$DESKTOP" "$DRIVE_C/windows/禾岚物流网" "$DRIVE_C/users/$USER_NAME/AppData/Roaming/Microsoft" \
        "$DRIVE_C/$RARE"* -name '*禾岚*' 2>/dev/null || true)
    check_eq "$left" "" "what is left of ours after /UNINSTALL /S $*"
}

# The box's line replaced by TEXT, typed through one queue (see
# type_text.cpp); the focus ring around the box, which shows with the first
# key, tells that the box took them.
type_into_box() {
    e2e_click "${E2E_FOLDER_BOX[@]}"
    "${HELAN_WINE_CMD[@]}" "$E2E_BUILD/type_text.exe" --replace "$1" || fail "cannot type the folder"
    e2e_wait_for "$E2E_DEADLINE" "the folder box to take the keys" box_holds_typed_text
    echo "ok: typed into the box"
}
# The focus ring's colour at the box's left edge.
box_holds_typed_text() { [ "$(e2e_pixel 110 339)" == "26 75 150" ]; }

custom_typed() {
    local folder_win="C:\\$RARE 安装" folder="$DRIVE_C/$RARE 安装"
    e2e_start
    e2e_wait_page 1
    e2e_click "${E2E_CUSTOM[@]}"
    e2e_wait_page 3
    type_into_box "$folder_win"
    e2e_screenshot page3
    e2e_click "${E2E_INSTALL[@]}"
    e2e_wait_page 4 20
    e2e_finish
    check_installed "$folder" "$folder_win\\"
    remove_all "/D=$folder_win"
    [ -e "$folder" ] && fail "the typed install folder stayed after its removal"
    echo "ok: the typed install folder is gone"
}

silent_custom() {
    local folder_win="C:\\Apps $RARE\\禾岚" folder="$DRIVE_C/Apps $RARE/禾岚"
    e2e_expect_exit "/S /D=$folder_win" 0
    check_installed "$folder" "$folder_win\\"
    remove_all "/D=$folder_win"
    [ -e "$folder" ] && fail "the /D= folder stayed after its removal"
    echo "ok: the /D= folder is gone"
}

refused_before_anything() {
    # With its final "\" the folder has 251 units (𠨌 counts two), and
    # 禾岚物流网.ico 9: one character too many for the path and its zero.
    local pad long_folder
    pad=$(printf 'a%.0s' $(seq 1 245))
    long_folder="C:\\$pad𠨌"
    check_eq "${#long_folder}" 249 "characters of the long folder (𠨌 as one)"
    e2e_expect_exit "/S /D=$long_folder" 87
    e2e_expect_exit "/S /D=C:\\Lone{U+D842}Surrogate\\x" 1603
    check_eq "$(ls -d "$DRIVE_C"/a* "$DRIVE_C"/Lone* 2>/dev/null || true)" "" "folders made by refused runs"
    check_eq "$(find "$DESKTOP" -name '*.lnk' | wc -l)" 0 "shortcuts made by refused runs"
    local log="$DRIVE_C/users/$USER_NAME/Temp/HelanSetup.log"
    wait_file_has "$log" "C:\\Lone�Surrogate\\x\\"
    iconv -f UTF-8 -t UTF-8 "$log" >/dev/null || fail "the log is no valid UTF-8"
}

started=$SECONDS
for pair in zh_CN.UTF-8:936 zh_TW.UTF-8:950 en_US.UTF-8:1252 ja_JP.UTF-8:932; do
    locale=${pair%:*} acp=${pair#*:}
    echo "== $locale (code page $acp)"
    prepare_locale "$locale"
    # Typed first: once the finish page has had the desktop's shell start
    # the browser, Wine's shell keeps the keyboard from later windows.
    custom_typed
    quick_by_clicks "$acp"
    remove_all
    silent_custom
    refused_before_anything
    echo "ok: $locale done after $((SECONDS - started)) s"
done
echo "PASS: four code pages in $((SECONDS - started)) s"
