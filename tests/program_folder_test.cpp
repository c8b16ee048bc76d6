// The program's folder, cut from its full path. "淺" and "乗", whose GBK
// trail byte once passed for a backslash, stay as rows.
#include "app/program_folder.h"

#include <gtest/gtest.h>

#include "tests/support/wide.h"

namespace {

TEST(ProgramFolder, CutsAtTheLastSeparator) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {LR"(C:\Users\a\Downloads\HelanSetup.exe)", LR"(C:\Users\a\Downloads)"},
        {LR"(Z:\tmp\a b\HelanSetup.exe)", LR"(Z:\tmp\a b)"},
        {LR"(\\server\share\HelanSetup.exe)", LR"(\\server\share)"},
        {LR"(C:\下载\淺\HelanSetup.exe)", LR"(C:\下载\淺)"},
        {LR"(C:\下载\安装淺.exe)", LR"(C:\下载)"},
        {LR"(C:\乗\乗.exe)", LR"(C:\乗)"},
        {L"C:\\Jörg 䶮\xD842\xDE0C\\HelanSetup.exe", L"C:\\Jörg 䶮\xD842\xDE0C"},
        // A drive root keeps its backslash.
        {LR"(C:\HelanSetup.exe)", LR"(C:\)"},
        {LR"(C:\淺.exe)", LR"(C:\)"},
        {L"HelanSetup.exe", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(ProgramFolder(c.path), c.folder);
    }
}

}  // namespace
