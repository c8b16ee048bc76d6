#!/usr/bin/env bash
# Quick installation: the product folder in the Windows folder, the icon file,
# two desktop shortcuts to the default browser, the finish page, exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_setup
e2e_start
e2e_wait_page 1
e2e_click "${E2E_QUICK[@]}"
e2e_wait_page 4
e2e_screenshot finished
e2e_check_installed "$(e2e_drive_c)/windows/禾岚物流网" 'C:\windows\禾岚物流网\'
e2e_finish
# What support staff read: Windows 10 (every test prefix but one reports
# it), the browser found, the folder, each step, the end.
e2e_log_has '浏览器路径：C:\windows\system32\winebrowser.exe' '快速安装，安装目录：C:\windows\禾岚物流网\' \
    '，Windows 10.0.18362，' '写入图标文件 C:\windows\禾岚物流网\禾岚物流网.ico：成功' '快捷方式“禾岚物流网” 是' '程序结束，退出代码 0'
