// The version block's texts as the program reads them, against what
// res/HelanSetup.rc says.
#include "win/version_info.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// VALUE "<name>", "<text>" in the resource script (UTF-8), as UTF-16.
std::wstring ScriptValue(const std::string& script, const std::string& name) {
    // Looks for the exact spelling and spacing of the head and takes the text up to the next
    // quotation mark. A name that is absent gives an empty string.
    const std::string head = "VALUE \"" + name + "\", \"";
    size_t start = script.find(head);
    if (start == std::string::npos) return {};
    start += head.size();
    const std::string utf8 = script.substr(start, script.find('"', start) - start);
    // One unit per byte is enough room, since UTF-8 never takes fewer bytes than UTF-16 takes
    // units; the surplus is cut off afterwards.
    std::wstring text(utf8.size(), L'\0');
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                     static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

TEST(VersionInfo, TheProgramsVersionBlock) {
    const char* source = std::getenv("HELAN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // Wine maps drive Z: to the Unix root by default, which turns the source folder's Unix path
    // into a Windows one.
    std::string path = std::string("Z:") + source + "/res/HelanSetup.rc";
    std::replace(path.begin(), path.end(), '/', '\\');
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    std::stringstream script;
    script << file.rdbuf();

    const win::VersionStrings strings = win::ProgramVersionStrings();
    EXPECT_EQ(strings.productVersion, ScriptValue(script.str(), "ProductVersion"));
    EXPECT_EQ(strings.productName, ScriptValue(script.str(), "ProductName"));
    EXPECT_EQ(strings.companyName, ScriptValue(script.str(), "CompanyName"));
    // Needed beside the comparisons above: ScriptValue gives an empty string for a missing name,
    // so two empty texts would count as equal.
    EXPECT_FALSE(strings.productVersion.empty());
    EXPECT_EQ(strings.productName, L"禾岚物流网");
}

}  // namespace
