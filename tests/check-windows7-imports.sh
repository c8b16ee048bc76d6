#!/usr/bin/env bash
# Checks that a built program imports nothing that Windows 7 SP1 lacks, so
# that it starts there (a missing import stops it before the first line of
# its own code runs). Functions of later versions are looked up at run time
# with GetProcAddress (SetDefaultDllDirectories, GetDpiForWindow, ...).
#
# Every function either build imports is listed below, by DLL. Each was
# checked against Microsoft's documentation (minimum supported client
# Windows 7 or earlier) or, for msvcrt.dll, against the DLL of Windows 7 SP1.
# A new import fails this check until it has been checked the same way and
# added; the functions in `newer` must never be added.
# Usage: check-windows7-imports.sh <objdump> <exe>
#        check-windows7-imports.sh --self-test
set -euo pipefail

read -r -d '' windows7 <<'LIST' || true
advapi32.dll:
    GetTokenInformation IsWellKnownSid OpenProcessToken RegCloseKey RegOpenKeyExW RegQueryValueExW
    ConvertSidToStringSidW ConvertStringSecurityDescriptorToSecurityDescriptorW GetAce GetNamedSecurityInfoW
    RegCreateKeyExW RegDeleteKeyExW RegDeleteValueW RegEnumKeyExW RegEnumValueW RegGetValueW RegSetValueExW
    IsValidSid LookupAccountNameW
    ConvertStringSidToSidW LookupAccountSidW
gdi32.dll:
    BitBlt CreateCompatibleDC CreateDIBSection CreateFontW CreatePen CreateRectRgnIndirect CreateSolidBrush
    DeleteDC DeleteObject EnumFontFamiliesExW GdiAlphaBlend GdiFlush GetDeviceCaps GetStockObject
    GetTextMetricsW IntersectClipRect LineTo MoveToEx OffsetViewportOrgEx RestoreDC RoundRect SaveDC SelectClipRgn
    SelectObject SetBkColor SetBkMode SetTextColor
kernel32.dll:
    CompareFileTime FindFirstFileExW GetExitCodeProcess GetFileSizeEx GetProcessTimes
    FormatMessageW GetComputerNameExW GetComputerNameW GetSystemTime ProcessIdToSessionId SystemTimeToFileTime
    SystemTimeToTzSpecificLocalTime WTSGetActiveConsoleSessionId
    CreateMutexW CreateThread FlushFileBuffers GetFileInformationByHandle GetFileType GetFinalPathNameByHandleW GetSystemWindowsDirectoryW GlobalAlloc GlobalFree GlobalLock GlobalSize GlobalUnlock IsDBCSLeadByteEx MultiByteToWideChar ReadFile SetEndOfFile SetFileInformationByHandle SetFilePointerEx
    AddVectoredExceptionHandler CloseHandle CompareStringOrdinal CreateDirectoryW CreateEventA CreateFileW
    CreateSemaphoreA CreateSemaphoreW DeleteCriticalSection DeleteFileW DuplicateHandle EnterCriticalSection
    ExitProcess ExpandEnvironmentStringsW FindClose FindFirstFileW FindNextFileW FindResourceW FreeLibrary
    GetCommandLineW GetCurrentProcess GetCurrentProcessId GetACP GetCurrentThread GetCurrentThreadId
    GetFileAttributesW GetFullPathNameW GetHandleInformation GetLastError GetLongPathNameW
    GetModuleFileNameW GetModuleHandleA GetModuleHandleW GetProcAddress GetProcessAffinityMask
    GetStartupInfoW GetSystemDirectoryW GetSystemTimeAsFileTime GetTempPathW GetThreadContext
    GetThreadPriority GetTickCount GetTickCount64 GetWindowsDirectoryW InitializeCriticalSection
    IsDebuggerPresent LeaveCriticalSection LoadLibraryA LoadLibraryExW LoadLibraryW LoadResource
    LockResource MoveFileExW OpenProcess OutputDebugStringA RaiseException ReleaseSemaphore RemoveDirectoryW
    RemoveVectoredExceptionHandler ResetEvent ResumeThread RtlCaptureContext RtlLookupFunctionEntry
    RtlUnwindEx RtlVirtualUnwind SetCurrentDirectoryW SetDllDirectoryW SetErrorMode SetEvent
    SetFileAttributesW SetLastError SetProcessAffinityMask SetThreadContext SetThreadPriority
    SetUnhandledExceptionFilter SizeofResource Sleep SuspendThread TlsAlloc TlsFree TlsGetValue TlsSetValue
    TryEnterCriticalSection VirtualProtect VirtualQuery WaitForMultipleObjects WaitForSingleObject WriteFile
    __C_specific_handler lstrcpynW
    CreatePipe CreateProcessW DeleteProcThreadAttributeList GetDriveTypeW GetFileAttributesExW GetLocalTime
    GetProcessId InitializeProcThreadAttributeList LocalFree QueryDosDeviceW SetHandleInformation
    UpdateProcThreadAttribute GetEnvironmentVariableW IsWow64Process QueryFullProcessImageNameW
msvcrt.dll:
    ___lc_codepage_func ___mb_cur_max_func fwprintf fputwc localeconv strerror
    __iob_func __p__commode __p__fmode __p__wcmdln __set_app_type __setusermatherr __wgetmainargs __winitenv
    _amsg_exit _beginthreadex _cexit _close _commode _endthreadex _errno _fmode _initterm _iob _onexit _read
    _setjmp _setjmp3 _strdup _ultoa _wcmdln abort calloc exit fprintf free fwrite longjmp malloc memchr memcmp memcpy
    memmove memset printf realloc signal strcmp strlen strncmp vfprintf wcslen
ole32.dll:
    CoInitializeEx CoUninitialize CreateStreamOnHGlobal GetHGlobalFromStream
    CLSIDFromProgID CLSIDFromString CoCreateInstance CoTaskMemFree OleInitialize OleRun OleUninitialize
oleaut32.dll:
    LHashValOfNameSys LoadTypeLibEx SysAllocStringLen SysFreeString VariantClear VariantInit
user32.dll:
    FindWindowW GetLastActivePopup GetShellWindow IsIconic
    FindWindowExW GetWindowLongPtrW GetWindowLongW
    BeginPaint CallWindowProcW CreateIconFromResourceEx CreateWindowExW DefWindowProcW DestroyIcon DestroyWindow
    DispatchMessageW DrawTextW EnableWindow EndPaint EnumWindows FillRect GetActiveWindow GetCapture
    GetClassInfoExW GetClientRect GetCursorPos GetDC GetFocus GetForegroundWindow GetKeyState GetMessageW
    GetMonitorInfoW GetSysColor GetSystemMetrics GetWindowRect GetWindowTextLengthW GetWindowTextW
    GetWindowThreadProcessId InflateRect IntersectRect InvalidateRect IsChild IsRectEmpty IsWindow
    IsWindowEnabled IsWindowVisible KillTimer LoadCursorW MapWindowPoints MessageBoxW MonitorFromPoint
    MonitorFromRect MonitorFromWindow MoveWindow MsgWaitForMultipleObjectsEx NotifyWinEvent PeekMessageW
    PostMessageW PostQuitMessage PtInRect RegisterClassExW ReleaseCapture ReleaseDC ScreenToClient
    SendMessageW SetActiveWindow SetCapture SetFocus SetForegroundWindow SetTimer SetWindowLongPtrW
    ShutdownBlockReasonCreate ShutdownBlockReasonDestroy
    SetWindowLongW SetWindowPos SetWindowTextW ShowWindow SystemParametersInfoW TrackMouseEvent
    TranslateMessage UpdateWindow WindowFromPoint
LIST

# Present only from Windows 8 on (or on Windows 7 only with an update), and
# the kind of function this program is tempted by.
newer=(SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory GetDpiForWindow GetDpiForMonitor
       SetProcessDpiAwarenessContext SetProcessDpiAwareness GetDpiForSystem AdjustWindowRectExForDpi
       GetSystemMetricsForDpi PathCchAppend PathCchCombine PathCchCanonicalize PathCchAddBackslash
       PathCchRemoveFileSpec PathAllocCombine GetSystemTimePreciseAsFileTime CreateFile2 CopyFile2
       RoInitialize)

allowed() {
    awk -v dll="$1" -v fn="$2" '
        /^[a-z0-9_]+\.dll:$/ {current = substr($1, 1, length($1) - 1); next}
        current == dll { for (i = 1; i <= NF; ++i) if ($i == fn) found = 1 }
        END { exit found ? 0 : 1 }' <<<"$windows7"
}

# Reads "dll function" lines; exit status 1 when one is not known to be in
# Windows 7 SP1.
check() {
    local dll function fail=0 count=0
    while read -r dll function; do
        count=$((count + 1))
        if [[ " ${newer[*]} " == *" $function "* ]]; then
            echo "FAIL: imports $dll $function, which Windows 7 SP1 lacks: look it up at run time"
            fail=1
        elif ! allowed "$dll" "$function"; then
            echo "FAIL: imports $dll $function: check that Windows 7 SP1 has it, then add it to the list"
            fail=1
        fi
    done
    [ "$count" -gt 0 ] || { echo "FAIL: no imports read"; return 1; }
    echo "$count imports, each in Windows 7 SP1"
    return $fail
}

if [ "${1:-}" == --self-test ]; then
    for fn in "${newer[@]}"; do
        if grep -qw -- "$fn" <<<"$windows7"; then echo "FAIL: the list holds $fn"; exit 1; fi
    done
    for planted in "kernel32.dll SetDefaultDllDirectories" "user32.dll GetDpiForWindow" \
        "kernel32.dll CreateFile2" "user32.dll MessageBoxW_" "shell32.dll MessageBoxW"; do
        printf '%s\n' "kernel32.dll CreateFileW" "$planted" | check >/dev/null &&
            { echo "FAIL: $planted passed"; exit 1; }
    done
    printf '%s\n' "kernel32.dll CreateFileW" "user32.dll MessageBoxW" "msvcrt.dll malloc" | check ||
        { echo "FAIL: a Windows 7 import list was refused"; exit 1; }
    echo "self-test passed"
    exit 0
fi

objdump=$1 exe=$2
"$objdump" -p "$exe" | awk '/DLL Name:/ {dll = tolower($3); next}
                            /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ && dll {print dll, $3}' | check
