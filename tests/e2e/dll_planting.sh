#!/usr/bin/env bash
# DLL planting: the program is started from a download folder where someone
# has dropped DLLs named like system ones that it (or a system DLL on its
# behalf) loads by name, and Wine is told to prefer such native copies. None
# of them may be loaded (each would leave a marker file) while the program
# opens, while the folder browser is used (confirmed once, cancelled once),
# and until it closes normally; nor by a silent installation and removal.
#
# msimg32.dll is one that only the folder browser asks for. Planting every
# DLL of Wine's system folder that is not loaded before the program's first
# instruction found no other.
#
# version.dll is not planted here: Wine's own user32 imports it, so under
# Wine every GUI program loads a planted version.dll before its first
# instruction (Windows' user32 imports only KnownDLLs). That the program does
# not import it itself is checked by tests/check-imports.sh.
source "$(dirname "$0")/lib.sh"
e2e_setup

names=(uxtheme dbghelp windowscodecs msimg32 comctl32 dwmapi propsys shcore)
user=$(id -un)
downloads="$(e2e_drive_c)/users/$user/Downloads"
downloads_win="C:\\users\\$user\\Downloads"
mkdir -p "$downloads"
cp "$E2E_EXE" "$downloads/HelanSetup.exe"
cp "$E2E_BUILD/e2e-tools/process_probe.exe" "$downloads/"
for name in "${names[@]}"; do cp "$E2E_BUILD/e2e-tools/planted.dll" "$downloads/$name.dll"; done
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$(IFS=,; echo "${names[*]}")=n,b"
dlls=("${names[@]/%/.dll}")

markers() { (cd "$downloads" && ls -- *.loaded 2>/dev/null || true) | sort | tr '\n' ' '; }
all_markers=$(printf '%s.loaded\n' "${dlls[@]}" | sort | tr '\n' ' ')
cd "$downloads"

# The trap is set: a program that loads these DLLs by bare name, without
# protection, picks up every planted copy.
"${HELAN_WINE_CMD[@]}" "$downloads_win\\process_probe.exe" load "${dlls[@]}" | tr -d '\r'
check_eq "$(markers)" "$all_markers" "planted DLLs loaded by an unprotected program"
rm -f -- *.loaded

# RestrictDllSearch keeps the same loads in the system folder.
loaded=$("${HELAN_WINE_CMD[@]}" "$downloads_win\\process_probe.exe" load --restricted "${dlls[@]}" | tr -d '\r')
echo "$loaded"
for dll in "${dlls[@]}"; do
    check_eq "$(grep "^$dll	" <<<"$loaded" | cut -f2)" "C:\\windows\\system32\\$dll" "$dll after RestrictDllSearch"
done
check_eq "$(markers)" "" "planted DLLs loaded after RestrictDllSearch"

# The program itself, started from the download folder.
E2E_EXE="$downloads/HelanSetup.exe"
e2e_start
# Painted, its other pictures decoded once the first frame was up, and
# taking input.
e2e_sync
e2e_screenshot opened
check_eq "$(markers)" "" "planted DLLs loaded by the opened program"

# The folder browser: the system's dialog, its tree and its themed drawing
# load more DLLs on the program's behalf. Once confirmed with a drive
# chosen, once cancelled.
e2e_click "${E2E_CUSTOM[@]}"
e2e_open_folder_browser
e2e_select_drive_c
e2e_screenshot browser
e2e_close_folder_browser ok
check_eq "$(markers)" "" "planted DLLs loaded by the confirmed folder browser"
e2e_open_folder_browser
e2e_close_folder_browser cancel
e2e_expect_page 3
check_eq "$(markers)" "" "planted DLLs loaded by the cancelled folder browser"

e2e_key alt+F4
e2e_wait_exit "$E2E_PID"
check_eq "$E2E_EXIT" 0 "exit code after Alt+F4"
check_eq "$(markers)" "" "planted DLLs loaded by the program"

# A silent installation and its removal, from the same folder: they show no
# window and load fewer DLLs ahead, and still none of the planted ones.
U_SETUP_WIN="$downloads_win\\HelanSetup.exe"
e2e_expect_exit '/S' 0
check_eq "$(markers)" "" "planted DLLs loaded by a silent installation"
e2e_expect_exit '/UNINSTALL /S' 0
check_eq "$(markers)" "" "planted DLLs loaded by a silent removal"
