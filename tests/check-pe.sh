#!/usr/bin/env bash
# Checks what a built program's file tells Windows: machine, GUI subsystem,
# subsystem version 6.1 (Windows 7 SP1, the oldest it runs on), terminal-
# server awareness (IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE, 0x8000),
# and a manifest that declares Windows 7, 8, 8.1 and 10/11; and that no
# exception machinery or thread library of the C++ runtime came along.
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
major=$(awk '/^MajorSubsystemVersion/ { print $2 }' <<<"$headers")
minor=$(awk '/^MinorSubsystemVersion/ { print $2 }' <<<"$headers")
[ "$major.$minor" == 6.1 ] || { echo "subsystem version is $major.$minor, not 6.1"; fail=1; }
characteristics=$(awk '/^DllCharacteristics/ { print $2 }' <<<"$headers")
(( 0x$characteristics & 0x8000 )) || { echo "not terminal-server aware (DllCharacteristics $characteristics)"; fail=1; }
# The manifest is the program's resource, UTF-8 text in the file.
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a:7 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38:8 \
          1f676c76-80e1-4239-95bb-83d0f6d0da78:8.1 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a:10; do
    grep -aq "<supportedOS Id=\"{${os%%:*}}\"/>" "$exe" || { echo "the manifest does not declare Windows ${os#*:}"; fail=1; }
done
# The program throws nothing and is single-threaded: none of the C++
# runtime's exception classes (their type names) and no winpthreads (its
# source paths) may be in the file. Either one, linked by a stray library
# call, brings the unwinder and about 150 KiB with it.
for piece in St9exception St11logic_error St12length_error St9bad_alloc winpthreads; do
    grep -aq "$piece" "$exe" && { echo "the file links the C++ runtime's $piece"; fail=1; }
done
grep 'file format' <<<"$headers"
echo "subsystem version $major.$minor, DllCharacteristics $characteristics"
exit $fail
