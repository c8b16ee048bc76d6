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
constexpr char kLibraryKey[] = "TypeLib\\{F935DC20-1CF0-11D0-ADB9-00C04FD58A0B}\\1.0\\0\\win64";

std::string RegisteredPath() {
    char value[MAX_PATH * 2] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CLASSES_ROOT, kLibraryKey, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "(none)";
    return value;
}

TEST(CreateObject, NeverRegistersTheLibraryItLoads) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    char system[MAX_PATH], temp[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string folder = std::string(temp) + "helan-typelib-" + std::to_string(GetCurrentProcessId());
    const std::string copy = folder + "\\wshom.ocx";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CopyFileA((std::string(system) + "\\wshom.ocx").c_str(), copy.c_str(), FALSE));

    const std::string before = RegisteredPath();
    {
        handles::ComPtr<IDispatch> shell;
        HRESULT hr = automation::CreateObject("WshShell", copy, &shell);
        ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        EXPECT_TRUE(shell);
    }
    EXPECT_EQ(RegisteredPath(), before);
    EXPECT_EQ(RegisteredPath().find("helan-typelib"), std::string::npos);

    DeleteFileA(copy.c_str());
    RemoveDirectoryA(folder.c_str());
    OleUninitialize();
}

}  // namespace
