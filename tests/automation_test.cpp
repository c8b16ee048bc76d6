// The automation layer under Wine: an object made from a type library that
// the caller names by its full path is never registered, so an elevated run
// writes no machine-wide keys for a file someone else chose.
#include "install/automation.h"

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <string>

#include "win/handles.h"

namespace {

// wshom.ocx's type library, {F935DC20-1CF0-11D0-ADB9-00C04FD58A0B} 1.0.
constexpr wchar_t kLibraryKey[] = L"TypeLib\\{F935DC20-1CF0-11D0-ADB9-00C04FD58A0B}\\1.0\\0\\win64";

std::wstring RegisteredPath() {
    wchar_t value[MAX_PATH * 2] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, kLibraryKey, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"(none)";
    return value;
}

TEST(CreateObject, NeverRegistersTheLibraryItLoads) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    wchar_t system[MAX_PATH], temp[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring folder = std::wstring(temp) + L"helan-typelib-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring copy = folder + L"\\wshom.ocx";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW((std::wstring(system) + L"\\wshom.ocx").c_str(), copy.c_str(), FALSE));

    const std::wstring before = RegisteredPath();
    {
        handles::ComPtr<IDispatch> shell;
        HRESULT hr = automation::CreateObject(L"WshShell", copy, &shell);
        ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        EXPECT_TRUE(shell);
    }
    EXPECT_EQ(RegisteredPath(), before);
    EXPECT_EQ(RegisteredPath().find(L"helan-typelib"), std::wstring::npos);

    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
    OleUninitialize();
}

}  // namespace
