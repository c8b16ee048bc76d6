// The program's folder, cut from its full path. Literals are GBK bytes;
// "淺" (9C 5C) and "乗" (81 5C) have a trail byte equal to a backslash.
#include "app/program_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramFolder, CutsAtTheLastSeparator) {
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {R"(C:\Users\a\Downloads\HelanSetup.exe)", R"(C:\Users\a\Downloads)"},
        {R"(Z:\tmp\a b\HelanSetup.exe)", R"(Z:\tmp\a b)"},
        {R"(\\server\share\HelanSetup.exe)", R"(\\server\share)"},
        // A trail byte 0x5C is no separator, in the folder or in the file name.
        {R"(C:\下载\淺\HelanSetup.exe)", R"(C:\下载\淺)"},
        {R"(C:\下载\安装淺.exe)", R"(C:\下载)"},
        {R"(C:\乗\乗.exe)", R"(C:\乗)"},
        // A drive root keeps its backslash.
        {R"(C:\HelanSetup.exe)", R"(C:\)"},
        {R"(C:\淺.exe)", R"(C:\)"},
        {"HelanSetup.exe", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ProgramFolder(c.path), c.folder);
    }
}

}  // namespace
