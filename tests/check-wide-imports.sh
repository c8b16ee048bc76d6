#!/usr/bin/env bash
# Checks that a built program imports no function that has a wide twin: an
# ANSI "...A" function whose "...W" form the same DLL exports, or a C-runtime
# function whose "_w..." form msvcrt exports (fopen and _wfopen, getenv and
# _wgetenv, __getmainargs and __wgetmainargs). Texts are UTF-16 throughout;
# an ANSI import means a text went through the system's code page.
# The twins are looked up in MinGW's import libraries of the DLL.
# Usage: check-wide-imports.sh <objdump> <exe> <import library folder>
#        check-wide-imports.sh --self-test <objdump> <import library folder>
set -euo pipefail

# What MinGW-w64's static runtime imports on its own, and may keep. None of
# them carries a text of the program:
#   CreateEventA, CreateSemaphoreA  winpthreads (the x86_64 build's posix
#                                   thread model) makes unnamed events and
#                                   semaphores: no name, no text
#   OutputDebugStringA              the runtime's own debug output
#   FormatMessageA                  the runtime's own error messages
#   GetModuleHandleA, LoadLibraryA  i686's unwinder (libgcc) finds its DLL by
#                                   a fixed ASCII name, if it is loaded at all
runtime_allowed=(CreateEventA CreateSemaphoreA OutputDebugStringA FormatMessageA GetModuleHandleA LoadLibraryA)

# "dll function" per import of the program, DLL names in lower case.
imports_of() {
    "$1" -p "$2" | awk '/DLL Name:/ {dll = tolower($3); next}
                        /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ && dll {print dll, $3}'
}

# "dll|function" for every function the DLLs of interest export, from their
# import libraries: the __imp_ pointers, undecorated (i686 prefixes "_" and
# appends "@<bytes>").
declare -A exported=()
load_exports() {
    local objdump=$1 libs=$2 dll lib name
    local strip=''
    [[ $(basename "$objdump") == i686* ]] && strip=1
    for dll in "${@:3}"; do
        lib="$libs/lib${dll%.dll}.a"
        [ -f "$lib" ] || continue
        while read -r name; do
            exported["$dll|$name"]=1
        done < <("${objdump%objdump}nm" -g --defined-only "$lib" 2>/dev/null |
            awk '$2 == "I" && $3 ~ /^__imp_/ {print substr($3, 7)}' |
            if [ -n "$strip" ]; then sed -E 's/^_//; s/@[0-9]+$//'; else cat; fi | sort -u)
    done
}

# Sets `twin` to the wide twin of `function` in `dll`, or to nothing.
find_twin() {
    local dll=$1 function=$2 candidates=() candidate bare
    twin=''
    if [[ $function == *A ]]; then candidates+=("${function%A}W"); fi
    if [[ $dll == msvcrt.dll ]]; then
        bare=${function##_}
        bare=${bare##_}
        candidates+=("_w$bare" "__w$bare")
        [ "$function" == _acmdln ] && candidates+=(_wcmdln)
    fi
    for candidate in "${candidates[@]}"; do
        if [ -n "${exported["$dll|$candidate"]+set}" ]; then
            twin=$candidate
            return
        fi
    done
}

# Reads "dll function" lines; prints a FAIL line for each function with a
# wide twin that the runtime list does not allow. Exit status 1 on any.
check() {
    local objdump=$1 libs=$2 lines dll function fail=0 count=0
    mapfile -t lines
    load_exports "$objdump" "$libs" $(printf '%s\n' "${lines[@]}" | awk '{print $1}' | sort -u)
    for line in "${lines[@]}"; do
        read -r dll function <<<"$line"
        count=$((count + 1))
        find_twin "$dll" "$function"
        [ -z "$twin" ] && continue
        if [[ " ${runtime_allowed[*]} " == *" $function "* ]]; then
            echo "ok: $dll $function (MinGW's runtime; twin $twin)"
        else
            echo "FAIL: imports $dll $function, which has the wide twin $twin"
            fail=1
        fi
    done
    [ "$count" -gt 0 ] || { echo "FAIL: no imports read"; return 1; }
    echo "$count imports checked"
    return $fail
}

if [ "${1:-}" == --self-test ]; then
    objdump=$2 libs=$3
    # The checker must catch what it is for, and pass what it must pass.
    for planted in "user32.dll MessageBoxA" "kernel32.dll GetModuleFileNameA" "msvcrt.dll fopen" \
        "msvcrt.dll __getmainargs" "msvcrt.dll _acmdln"; do
        printf '%s\n' "kernel32.dll CreateFileW" "$planted" | check "$objdump" "$libs" >/dev/null &&
            { echo "FAIL: $planted passed"; exit 1; }
    done
    printf '%s\n' "kernel32.dll CreateFileW" "kernel32.dll GetProcAddress" "kernel32.dll CreateEventA" \
        "msvcrt.dll strlen" | check "$objdump" "$libs" || { echo "FAIL: a clean import list was refused"; exit 1; }
    echo "self-test passed"
    exit 0
fi

objdump=$1 exe=$2 libs=$3
[ -d "$libs" ] || { echo "FAIL: no import library folder $libs"; exit 1; }
imports_of "$objdump" "$exe" | check "$objdump" "$libs"
