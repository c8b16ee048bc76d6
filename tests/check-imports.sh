#!/usr/bin/env bash
# Checks that a built program imports only DLLs that Windows loads from its
# KnownDLLs list (on Windows 7 and every later version), so that no DLL
# dropped beside the program can stand in for one of its imports.
# Usage: check-imports.sh <objdump> <exe>
set -euo pipefail
objdump=$1 exe=$2
known=(advapi32 clbcatq comdlg32 difxapi gdi32 imagehlp imm32 kernel32 msctf msvcrt normaliz nsi ntdll
       ole32 oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi user32 wldap32 ws2_32)
headers=$("$objdump" -p "$exe")
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$headers")
[ -n "$imports" ] || { echo "FAIL: no import table found in $exe"; exit 1; }
# Delay-loaded DLLs are loaded later by bare name, through the search path:
# the PE delay-import directory must be empty.
delay=$(awk '/Delay Import Directory/ {print $3}' <<<"$headers")
[[ $delay =~ ^0+$ ]] || { echo "FAIL: delay-loaded imports (directory at $delay)"; exit 1; }
fail=0
for dll in $imports; do
    if [[ " ${known[*]} " == *" ${dll%.dll} "* ]]; then
        echo "ok: $dll"
    else
        echo "FAIL: imports $dll, which Windows may load from the program's folder"
        fail=1
    fi
done
exit $fail
