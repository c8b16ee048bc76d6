#!/usr/bin/env bash
# Checks the PE headers of a built program: machine and GUI subsystem.
# Usage: check-pe.sh <objdump> <exe> <x86_64|x86>
set -euo pipefail
objdump=$1 exe=$2 arch=$3
headers=$("$objdump" -p -f "$exe")
case $arch in
    x86_64) want_format='pei-x86-64'; want_magic='PE32+' ;;
    *)      want_format='pei-i386';   want_magic='PE32[^+]' ;;
esac
fail=0
grep -q "file format $want_format" <<<"$headers" || { echo "not $want_format"; fail=1; }
grep -Eq "^Magic.*\(${want_magic}" <<<"$headers" || { echo "optional header is not $want_magic"; fail=1; }
grep -Eq '^Subsystem\s+0+2\s+\(Windows GUI\)' <<<"$headers" || { echo "subsystem is not Windows GUI"; fail=1; }
grep '^Subsystem' <<<"$headers"
grep 'file format' <<<"$headers"
exit $fail
