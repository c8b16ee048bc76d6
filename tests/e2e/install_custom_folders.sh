#!/usr/bin/env bash
# Custom installation into each folder of the table below, each in a fresh
# prefix of its own, by the same clicks: 自定义安装, the folder typed into the
# box (or the box's initial text left as it is), 安装, 完成安装. In each the
# icon file and both desktop shortcuts name the folder, the folder is made,
# nothing is written beside it (the folder's name and the icon's run
# together when a backslash is lost), and exactly the row's folders are new
# at C:\.
source "$(dirname "$0")/lib.sh"

# name|typed into the box (empty: its initial text)|the install folder|new at C:\ (each name followed by "|")
ROWS=(
    # The box's initial text.
    'initial||C:\Program Files\|'
    # A folder that does not exist yet, typed without its final backslash:
    # the folder is made and the backslash added.
    'new-folder|C:\Apps\Helan|C:\Apps\Helan\|Apps|'
    # A GBK name whose characters end in the byte 0x5C (淺 = 9C 5C,
    # 乗 = 81 5C): the folder is made whole, nothing is split at the trail byte.
    'gbk|C:\淺乗\|C:\淺乗\|淺乗|'
)

rm -rf "$E2E_OUT"
mkdir -p "$E2E_OUT"
BASE_OUT=$E2E_OUT
helan_display_start "${E2E_SCREEN:-1366x768}"

# A fresh prefix for the row NAME, Wine's desktop up in it; the server of
# the row before is stopped.
fresh_prefix() {
    [ -n "${WINEPREFIX:-}" ] && "$HELAN_WINESERVER" -k 2>/dev/null || true
    E2E_OUT=$BASE_OUT/$1
    mkdir -p "$E2E_OUT"
    e2e_new_prefix
    e2e_keep_desktop
}

# The names at C:\, one a line, in byte order.
names_at_c() { LC_ALL=C ls -1 "$(e2e_drive_c)"; }

# NAME TYPED FOLDER_WIN NEW: one row.
install_into() {
    local name=$1 typed=$2 folder_win=$3 new=$4 folder before
    echo "== $name: $folder_win"
    fresh_prefix "$name"
    folder=${folder_win#C:\\}
    folder=$(e2e_drive_c)/${folder//\\//}
    folder=${folder%/}
    before=$(names_at_c)
    e2e_start
    e2e_click "${E2E_CUSTOM[@]}"
    e2e_wait_page 3
    e2e_screenshot custom-page
    if [ -n "$typed" ]; then
        e2e_type_folder "$typed"
        e2e_screenshot typed
    fi
    e2e_click "${E2E_INSTALL[@]}"
    e2e_wait_page 4
    [ -d "$folder" ] || fail "the folder was not made"
    e2e_check_installed "$folder" "$folder_win"
    ! [ -e "${folder}禾岚物流网.ico" ] || fail "icon file written beside the folder"
    check_eq "$(LC_ALL=C comm -13 <(echo "$before") <(names_at_c) | tr '\n' '|')" "$new" "folders made at C:\\"
    e2e_finish
}

for row in "${ROWS[@]}"; do
    IFS='|' read -r name typed folder_win new <<<"$row"
    new=${row#"$name|$typed|$folder_win|"}
    install_into "$name" "$typed" "$folder_win" "$new"
done
echo "PASS: ${#ROWS[@]} folders"
