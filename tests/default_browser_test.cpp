// The registry text read against real values under a test key of its own
// (HKEY_CURRENT_USER\Software\HelanSetupTests\<pid>), and the default browser
// of a fresh Wine prefix: the user's choice Windows applies, and the
// machine's http command behind it.
#include "install/default_browser.h"

#include "app/globals.h"
#include "win/associations.h"
#include "win/handles.h"

#include <ole2.h>

#include <gtest/gtest.h>

#include <optional>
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

constexpr char kUserChoiceKey[] =
    "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
// Wine 8 does not merge HKEY_CURRENT_USER\Software\Classes into
// HKEY_CLASSES_ROOT: the ProgIds are written where HKEY_CLASSES_ROOT reads.
constexpr char kClassesKey[] = "Software\\Classes\\";

std::string TempFolder() {
    char folder[MAX_PATH] = {};
    DWORD length = GetTempPathA(MAX_PATH, folder);
    return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

// The user's http choice, the ProgIds it may name and the http command of
// this prefix, set for one test; everything written is deleted and the
// previous values are put back afterwards.
class UserChoice : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT hr = OleInitialize(nullptr);
        ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        oleStarted_ = true;
        httpCommand_ = ReadRegistryText(HKEY_CLASSES_ROOT, kHttpKey, "");
        ASSERT_FALSE(httpCommand_.empty());
        handles::UniqueKey key;
        hadUserChoice_ = RegOpenKeyExA(HKEY_CURRENT_USER, kUserChoiceKey, 0, KEY_READ, key.put()) == ERROR_SUCCESS;
        if (hadUserChoice_) previousProgId_ = ReadRegistryText(HKEY_CURRENT_USER, kUserChoiceKey, "ProgId");
    }
    void TearDown() override {
        for (const std::string& progId : progIds_)
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, (kClassesKey + progId).c_str());
        EXPECT_EQ(RegSetKeyValueA(HKEY_CLASSES_ROOT, kHttpKey, nullptr, REG_SZ, httpCommand_.c_str(),
                                  static_cast<DWORD>(httpCommand_.size() + 1)),
                  ERROR_SUCCESS);
        if (hadUserChoice_) {
            SetUserChoice(previousProgId_);
        } else {
            RegDeleteTreeA(HKEY_CURRENT_USER, kUserChoiceKey);
        }
        for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
            DeleteFileA(it->c_str());
            RemoveDirectoryA(it->c_str());
        }
        if (oleStarted_) OleUninitialize();
    }

    // The ProgId the user chose for http; none removes the choice.
    void SetUserChoice(const std::optional<std::string>& progId) {
        RegDeleteTreeA(HKEY_CURRENT_USER, kUserChoiceKey);
        if (!progId) return;
        ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kUserChoiceKey, "ProgId", REG_SZ, progId->c_str(),
                                  static_cast<DWORD>(progId->size() + 1)),
                  ERROR_SUCCESS);
    }
    // A ProgId of this test: `subKey` below it, with a default value.
    void SetProgIdValue(const std::string& progId, const std::string& subKey, DWORD type,
                        const std::string& value, const char* valueName = nullptr) {
        progIds_.push_back(progId.substr(0, progId.find('\\')));
        const std::string key = kClassesKey + progId + subKey;
        ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), valueName, type, value.c_str(),
                                  static_cast<DWORD>(value.size() + 1)),
                  ERROR_SUCCESS)
            << key;
    }
    void SetHttpCommand(const std::string& command) {
        ASSERT_EQ(RegSetKeyValueA(HKEY_CLASSES_ROOT, kHttpKey, nullptr, REG_SZ, command.c_str(),
                                  static_cast<DWORD>(command.size() + 1)),
                  ERROR_SUCCESS);
    }
    // A folder or an empty file of this test, deleted afterwards.
    std::string MakeFolder(const std::string& path) {
        EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path << ": " << GetLastError();
        files_.push_back(path);
        return path;
    }
    std::string MakeFile(const std::string& path) {
        handles::UniqueFile file(
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_TRUE(file) << path << ": " << GetLastError();
        files_.push_back(path);
        return path;
    }

    static constexpr const char* kHttpKey = "http\\shell\\open\\command";
    bool oleStarted_ = false;
    std::string httpCommand_;
    bool hadUserChoice_ = false;
    std::string previousProgId_;
    std::vector<std::string> progIds_;
    std::vector<std::string> files_;
};

TEST_F(UserChoice, TheShellReportsTheChosenProgId) {
    struct Case {
        std::optional<std::string> stored;
        std::string reported;
    };
    const Case cases[] = {
        {std::string("HelanTest.Browser"), "HelanTest.Browser"},
        {std::string("HelanTest.浏览器淺"), "HelanTest.浏览器淺"},
        {std::string("http"), "http"},
        // No choice at all: no answer.
        {std::nullopt, ""},
    };
    // A fresh prefix chooses the scheme itself, whose own key holds the
    // machine's command.
    EXPECT_TRUE(hadUserChoice_);
    EXPECT_EQ(previousProgId_, "http");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(no UserChoice key)"));
        SetUserChoice(c.stored);
        EXPECT_EQ(win::UrlSchemeProgId("http"), c.reported);
    }
    // A ProgId the ANSI code page cannot spell would name another key.
    const std::wstring thai = L"HelanTest.\u0E01";
    RegDeleteTreeA(HKEY_CURRENT_USER, kUserChoiceKey);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations"
                                                 L"\\http\\UserChoice",
                              L"ProgId", REG_SZ, thai.c_str(), static_cast<DWORD>((thai.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    EXPECT_EQ(win::UrlSchemeProgId("http"), "");
}

// Where the browser comes from: the user's choice when it names a browser a
// shortcut can start, the machine's http command otherwise, nothing when
// neither does. Each case writes its own keys.
TEST_F(UserChoice, BrowserComesFromTheChoiceOrTheHttpCommand) {
    const std::string temp = TempFolder();
    ASSERT_FALSE(temp.empty());
    const std::string pid = std::to_string(GetCurrentProcessId());
    const std::string chosen = MakeFile(MakeFolder(temp + "HelanTest chosen " + pid) + "\\chosen.exe");
    // 淺 is 9C 5C: its trail byte is a backslash.
    const std::string gbkFolder = MakeFolder(temp + "HelanTest 淺" + pid);
    const std::string gbkBrowser = MakeFile(gbkFolder + "\\浏览器.exe");
    const std::string folderExe = MakeFolder(temp + "HelanTest folder " + pid + ".exe");
    const std::string machine = R"(C:\windows\system32\winebrowser.exe)";
    const std::string machineCommand = "\"" + machine + "\" \"%1\"";
    const std::string noBrowser = R"("C:\helan\no\such\browser.exe" "%1")";
    ASSERT_TRUE(SetEnvironmentVariableA("HELAN_TEST_PID", pid.c_str()));

    enum class Command { None, DelegateOnly, Sz, ExpandSz };
    struct Case {
        const char* what;
        std::optional<std::string> userChoice;  // none: no UserChoice key
        std::string progId;                     // the ProgId whose keys are written
        Command kind;
        std::string command;
        std::string httpCommand;
        std::string want;
    };
    const Case cases[] = {
        {"a ProgId with a command", "HelanTest.Chosen", "HelanTest.Chosen", Command::Sz,
         "\"" + chosen + "\" -osint -url \"%1\"", machineCommand, chosen},
        {"the choice wins over a usable http command it differs from", "HelanTest.Chosen", "HelanTest.Chosen",
         Command::Sz, chosen + " %1", noBrowser, chosen},
        {"REG_EXPAND_SZ with a GBK folder", "HelanTest.Gbk", "HelanTest.Gbk", Command::ExpandSz,
         R"("%TEMP%\HelanTest 淺%HELAN_TEST_PID%\浏览器.exe" "%1")", machineCommand, gbkBrowser},
        {"a ProgId with no command", "HelanTest.Delegate", "HelanTest.Delegate", Command::DelegateOnly, "",
         machineCommand, machine},
        {"a ProgId that does not exist", "HelanTest.Missing", "", Command::None, "", machineCommand, machine},
        {"the ProgId http", "http", "", Command::None, "", machineCommand, machine},
        {"no UserChoice key", std::nullopt, "", Command::None, "", machineCommand, machine},
        {"a command without .exe", "HelanTest.NoExe", "HelanTest.NoExe", Command::Sz,
         R"("C:\windows\system32\winebrowser" "%1")", machineCommand, machine},
        {"a relative command", "HelanTest.Relative", "HelanTest.Relative", Command::Sz, R"(winebrowser.exe "%1")",
         machineCommand, machine},
        {"a command naming a folder", "HelanTest.Folder", "HelanTest.Folder", Command::Sz,
         "\"" + folderExe + "\" %1", machineCommand, machine},
        {"a command naming a missing file", "HelanTest.Gone", "HelanTest.Gone", Command::Sz, noBrowser,
         machineCommand, machine},
        {"both unusable", "HelanTest.Gone", "HelanTest.Gone", Command::Sz, noBrowser, noBrowser, "exe"},
        {"no choice, no http command", std::nullopt, "", Command::None, "", "nothing here", "exe"},
        // A ProgId reaches no key but its own open command: the keys written
        // would give `chosen` if the ProgId were taken as a path.
        {"a ProgId with a backslash", std::string("HelanTest\\Evil"), "HelanTest\\Evil", Command::Sz,
         "\"" + chosen + "\" %1", machineCommand, machine},
        {"a ProgId of 10,000 characters", std::string(10000, 'p'), "", Command::None, "", machineCommand, machine},
        {"an empty ProgId", std::string(), "", Command::None, "", machineCommand, machine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUserChoice(c.userChoice);
        SetHttpCommand(c.httpCommand);
        switch (c.kind) {
            case Command::None: break;
            case Command::DelegateOnly:
                SetProgIdValue(c.progId, "\\shell\\open", REG_SZ, "{00000000-0000-0000-0000-00000000ABCD}",
                               "DelegateExecute");
                break;
            case Command::Sz: SetProgIdValue(c.progId, "\\shell\\open\\command", REG_SZ, c.command); break;
            case Command::ExpandSz:
                SetProgIdValue(c.progId, "\\shell\\open\\command", REG_EXPAND_SZ, c.command);
                break;
        }
        g_browserPath = "previous";
        ResolveDefaultBrowser();
        EXPECT_EQ(g_browserPath, c.want);
        for (const std::string& progId : progIds_)
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, (kClassesKey + progId).c_str());
    }
}

}  // namespace
