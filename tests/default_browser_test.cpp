// The registry text read against real values under a test key of its own
// (HKEY_CURRENT_USER\Software\HelanSetupTests\<pid>), and the default browser
// of a fresh Wine prefix.
#include "install/default_browser.h"

#include "app/globals.h"
#include "win/handles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RegistryText : public ::testing::Test {
protected:
    void SetUp() override {
        keyPath_ = "Software\\HelanSetupTests\\" + std::to_string(GetCurrentProcessId());
        LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                         nullptr, key_.put(), nullptr);
        ASSERT_EQ(status, ERROR_SUCCESS);
    }

    void TearDown() override {
        key_.reset();
        EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, keyPath_.c_str()), ERROR_SUCCESS);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\HelanSetupTests");  // when no other run uses it
    }

    void Set(const char* name, DWORD type, const std::string& bytes) {
        ASSERT_EQ(RegSetValueExA(key_.get(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS)
            << name;
    }

    std::string Read(const char* name) { return ReadRegistryText(HKEY_CURRENT_USER, keyPath_.c_str(), name); }

    std::string keyPath_;
    handles::UniqueKey key_;
};

// A text with its terminating zero, as RegSetValueExA wants a REG_SZ.
std::string Sz(const std::string& s) { return s + '\0'; }

TEST_F(RegistryText, TakesTextValuesAndNothingElse) {
    const std::string longText = "C:\\" + std::string(6000, 'a') + "\\b.exe";
    struct Case {
        const char* name;
        DWORD type;
        std::string stored;
        std::string expected;
    };
    const Case cases[] = {
        {"", REG_SZ, Sz(R"("C:\Browser\b.exe" "%1")"), R"("C:\Browser\b.exe" "%1")"},
        {"plain", REG_SZ, Sz(R"("C:\B\b.exe" %1)"), R"("C:\B\b.exe" %1)"},
        {"gbk", REG_SZ, Sz(R"("C:\淺\浏览器.exe" "%1")"), R"("C:\淺\浏览器.exe" "%1")"},
        {"empty", REG_SZ, Sz(""), ""},
        {"no data", REG_SZ, "", ""},
        // Stored without its terminating zero: the text is every byte stored.
        {"unterminated", REG_SZ, "C:\\B\\b.exe", "C:\\B\\b.exe"},
        // The text ends before the first zero byte.
        {"inner zero", REG_SZ, std::string("C:\\B\\b.exe\0junk", 15) + '\0', "C:\\B\\b.exe"},
        {"long", REG_SZ, Sz(longText), longText},
        {"dword", REG_DWORD, std::string("\x01\x00\x00\x00", 4), ""},
        {"binary", REG_BINARY, "C:\\B\\b.exe", ""},
        {"multi", REG_MULTI_SZ, std::string("C:\\B\\b.exe\0x\0\0", 14), ""},
    };
    for (const Case& c : cases) Set(c.name, c.type, c.stored);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("value [") + c.name + "]");
        EXPECT_EQ(Read(c.name), c.expected);
    }
    EXPECT_EQ(Read("missing"), "");
    EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, (keyPath_ + "\\missing").c_str(), ""), "");
    EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, (keyPath_ + "\\missing").c_str(), "plain"), "");
}

TEST_F(RegistryText, ExpandsEnvironmentReferences) {
    ASSERT_TRUE(SetEnvironmentVariableA("HELAN_TEST_BROWSER_DIR", "C:\\Tools\\浏览器"));
    const std::string longDir(3000, 'd');
    ASSERT_TRUE(SetEnvironmentVariableA("HELAN_TEST_LONG_DIR", longDir.c_str()));
    struct Case {
        const char* name;
        std::string stored;
        std::string expected;
    };
    const Case cases[] = {
        {"dir", Sz(R"("%HELAN_TEST_BROWSER_DIR%\b.exe" "%1")"), R"("C:\Tools\浏览器\b.exe" "%1")"},
        {"twice", Sz("%HELAN_TEST_LONG_DIR%\\%HELAN_TEST_LONG_DIR%"), longDir + "\\" + longDir},
        {"undefined", Sz("%HELAN_TEST_UNDEFINED%\\b.exe"), "%HELAN_TEST_UNDEFINED%\\b.exe"},
        {"unterminated", "%HELAN_TEST_BROWSER_DIR%", "C:\\Tools\\浏览器"},
        {"empty", Sz(""), ""},
    };
    for (const Case& c : cases) Set(c.name, REG_EXPAND_SZ, c.stored);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("value [") + c.name + "]");
        EXPECT_EQ(Read(c.name), c.expected);
    }
    // A REG_SZ is taken as stored, references and all.
    Set("not expanded", REG_SZ, Sz("%HELAN_TEST_BROWSER_DIR%"));
    EXPECT_EQ(Read("not expanded"), "%HELAN_TEST_BROWSER_DIR%");
}

// Every way through the read leaves no key open. Wine hands out the lowest
// free handle slot: after the reads, a new handle takes the slot that was
// free before them, unless a key left open took it.
TEST_F(RegistryText, ClosesTheKeyOnEveryPath) {
    Set("text", REG_SZ, Sz("C:\\b.exe"));
    Set("expand", REG_EXPAND_SZ, Sz("%SystemRoot%\\b.exe"));
    Set("dword", REG_DWORD, std::string(4, '\0'));
    Read("text");  // opens and keeps HKEY_CURRENT_USER itself, once
    HANDLE free = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(free, nullptr);
    CloseHandle(free);
    for (const char* name : {"text", "expand", "dword", "missing"}) Read(name);
    EXPECT_EQ(ReadRegistryText(HKEY_CURRENT_USER, (keyPath_ + "\\missing").c_str(), ""), "");
    handles::UniqueHandle next(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    EXPECT_EQ(next.get(), free) << "a registry key stayed open";
}

TEST(ResolveDefaultBrowser, GivesWineBrowserInAFreshPrefix) {
    EXPECT_EQ(ReadRegistryText(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", ""),
              R"("C:\windows\system32\winebrowser.exe" "%1")");
    g_browserPath = "previous";
    ResolveDefaultBrowser();
    EXPECT_EQ(g_browserPath, R"(C:\windows\system32\winebrowser.exe)");
}

// The http open command of this prefix, replaced for one test and put back.
class HttpCommand : public ::testing::Test {
protected:
    static constexpr const char* kKey = "http\\shell\\open\\command";
    void SetUp() override { original_ = ReadRegistryText(HKEY_CLASSES_ROOT, kKey, ""); }
    void TearDown() override { Set(REG_SZ, original_); }
    void Set(DWORD type, const std::string& command) {
        ASSERT_EQ(RegSetKeyValueA(HKEY_CLASSES_ROOT, kKey, nullptr, type, command.c_str(),
                                  static_cast<DWORD>(command.size() + 1)),
                  ERROR_SUCCESS);
    }
    std::string original_;
};

// Only a browser that a shortcut can really start counts; anything else is
// "no browser", so that no shortcut is written to point nowhere.
TEST_F(HttpCommand, OnlyAnExistingAbsoluteBrowserCounts) {
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    const std::string folderExe = std::string(folder) + "helan-folder-" + std::to_string(GetCurrentProcessId()) + ".exe";
    ASSERT_TRUE(CreateDirectoryA(folderExe.c_str(), nullptr));
    const std::string wine = R"(C:\windows\system32\winebrowser.exe)";
    struct Case { DWORD type; std::string command; std::string want; };
    const Case cases[] = {
        {REG_SZ, "\"" + wine + "\" \"%1\"", wine},
        {REG_EXPAND_SZ, R"("%SystemRoot%\system32\winebrowser.exe" "%1")", wine},
        {REG_SZ, R"(bin\browser.exe "%1")", "exe"},                       // relative
        {REG_SZ, R"(winebrowser.exe "%1")", "exe"},
        {REG_EXPAND_SZ, R"("%HELAN_NO_SUCH_VARIABLE%\browser.exe" "%1")", "exe"},
        {REG_SZ, R"("C:\helan\no\such\browser.exe" "%1")", "exe"},         // not there
        {REG_SZ, "\"" + folderExe + "\" %1", "exe"},                       // a folder
        {REG_SZ, "\"C:\\" + std::string(260, 'a') + "\\b.exe\" %1", "exe"},  // beyond MAX_PATH
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Set(c.type, c.command);
        g_browserPath = "previous";
        ResolveDefaultBrowser();
        EXPECT_EQ(g_browserPath, c.want);
    }
    RemoveDirectoryA(folderExe.c_str());
}

}  // namespace
