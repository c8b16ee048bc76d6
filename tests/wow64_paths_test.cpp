// How a 32-bit copy of the program reads the 64-bit system's paths: the
// folder variables of a REG_EXPAND_SZ command, and the System32 folder.
#include "win/wow64_paths.h"

#include <gtest/gtest.h>

#include "tests/support/wide.h"

#include <string>

namespace {

TEST(Wow64Paths, NativeFolderVariables) {
    struct Case { const wchar_t* text; bool program; bool common; const wchar_t* want; };
    const Case cases[] = {
        {LR"("%ProgramFiles%\淺\b.exe" "%1")", true, true, LR"("%ProgramW6432%\淺\b.exe" "%1")"},
        {L"%programfiles%\\b.exe", true, true, L"%ProgramW6432%\\b.exe"},  // any case
        {L"%CommonProgramFiles%\\x\\b.exe", true, true, L"%CommonProgramW6432%\\x\\b.exe"},
        {L"%ProgramFiles(x86)%\\b.exe", true, true, L"%ProgramFiles(x86)%\\b.exe"},  // the x86 folder stays
        {L"%CommonProgramFiles(x86)%\\b.exe", true, true, L"%CommonProgramFiles(x86)%\\b.exe"},
        {L"%ProgramFiles%;%ProgramFiles%", true, true, L"%ProgramW6432%;%ProgramW6432%"},
        // Without the native variable, the text stays and expands as it did.
        {L"%ProgramFiles%\\b.exe", false, true, L"%ProgramFiles%\\b.exe"},
        {L"%CommonProgramFiles%\\b.exe", true, false, L"%CommonProgramFiles%\\b.exe"},
        // Other variables, a lone % and names that only begin alike.
        {L"%SystemRoot%\\System32\\b.exe", true, true, L"%SystemRoot%\\System32\\b.exe"},
        {L"%ProgramFilesX%\\b.exe", true, true, L"%ProgramFilesX%\\b.exe"},
        {L"50% off %ProgramFiles", true, true, L"50% off %ProgramFiles"},
        {L"%", true, true, L"%"},
        {L"", true, true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Narrow(c.text));
        EXPECT_EQ(win::WithNativeFolderVariables(c.text, c.program, c.common), c.want);
    }
}

TEST(Wow64Paths, NativeSystemFolder) {
    const std::wstring windows = L"C:\\Windows\\";
    struct Case { const wchar_t* path; const wchar_t* want; };
    const Case cases[] = {
        {L"C:\\Windows\\System32\\b.exe", L"C:\\Windows\\Sysnative\\b.exe"},
        {L"c:\\windows\\system32\\淺\\b.exe", L"C:\\Windows\\Sysnative\\淺\\b.exe"},  // case ignored
        {L"C:/Windows/System32/b.exe", L"C:\\Windows\\Sysnative/b.exe"},            // "/" as "\"
        {L"C:\\Windows\\System32", L"C:\\Windows\\Sysnative"},
        {L"C:\\Windows\\System32\\", L"C:\\Windows\\Sysnative\\"},
        // Not in System32: as it stands.
        {L"C:\\Windows\\System32x\\b.exe", L"C:\\Windows\\System32x\\b.exe"},
        {L"C:\\Windows\\SysWOW64\\b.exe", L"C:\\Windows\\SysWOW64\\b.exe"},
        {L"C:\\Windows\\Sysnative\\b.exe", L"C:\\Windows\\Sysnative\\b.exe"},
        {L"D:\\Windows\\System32\\b.exe", L"D:\\Windows\\System32\\b.exe"},
        {L"C:\\Program Files\\System32\\b.exe", L"C:\\Program Files\\System32\\b.exe"},
        {L"C:\\Windows\\System3", L"C:\\Windows\\System3"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Narrow(c.path));
        EXPECT_EQ(win::NativeSystemFolderPath(c.path, windows), c.want);
    }
    EXPECT_EQ(win::NativeSystemFolderPath(L"C:\\Windows\\System32\\b.exe", L""), L"C:\\Windows\\System32\\b.exe");
}

}  // namespace
