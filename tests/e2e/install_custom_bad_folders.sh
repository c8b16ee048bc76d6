#!/usr/bin/env bash
# Custom folders that Windows refuses or that cannot be made, typed as a user
# types them: the program neither crashes nor installs. The custom page stays
# with the notice that folder calls for, nothing is made, and a good folder
# then installs.
source "$(dirname "$0")/lib.sh"
e2e_setup
mkdir -p "$(e2e_drive_c)/blocked"
echo "a file" >"$(e2e_drive_c)/blocked/file"
e2e_start
e2e_click "${E2E_CUSTOM[@]}"
e2e_wait_page 3
e2e_park
e2e_remember_empty_notice
long="C:\\$(printf 'a%.0s' $(seq 1 270))\\"
reserved='文件夹名不能是 CON、NUL 等保留名称，也不能以空格或句点结尾'
e2e_expect_refused "$long" '安装目录太长，请选择较短的路径'
e2e_expect_refused 'C:\bad<name\' '安装目录不能含有下列字符：< > : " | ? *'
e2e_expect_refused 'C:\x\CON\' "$reserved"
e2e_expect_refused 'C:\dot.\' "$reserved"
e2e_expect_refused 'C:\blocked\file\sub\' '无法创建安装目录：C:\blocked\file\sub\'
e2e_expect_refused 'Q:\x\' '无法创建安装目录：Q:\x\'
check_eq "$(find "$(e2e_desktop)" -name '*.lnk' | wc -l)" 0 "shortcuts after refused folders"
check_eq "$(find "$(e2e_drive_c)" -maxdepth 1 -name 'aaa*' -o -maxdepth 1 -name 'bad*' -o -maxdepth 1 -name 'x' \
    -o -maxdepth 1 -name 'dot*' | wc -l)" 0 "folders made for refused folders"
check_eq "$(ls -A "$(e2e_drive_c)/blocked")" "file" "what stands in the blocked folder"
e2e_type_folder 'C:\Later'
e2e_click "${E2E_INSTALL[@]}"
e2e_wait_page 4
e2e_check_installed "$(e2e_drive_c)/Later" 'C:\Later\'
e2e_finish
