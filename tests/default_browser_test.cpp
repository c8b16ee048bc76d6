// The registry text read against real values under a test key of its own
// (HKEY_CURRENT_USER\Software\HelanSetupTests\<pid>), and the default browser
// of a fresh Wine prefix: the user's choice Windows applies, and the
// machine's http command behind it.
#include "setup/default_browser.h"

#include "app/session.h"
#include "tests/support/files.h"
#include "tests/support/wide.h"
#include "win/associations.h"
#include "win/file_kind.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/registry_text.h"

#include <ole2.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class RegistryText : public ::testing::Test {
protected:
    void SetUp() override {
        keyPath_ = L"Software\\HelanSetupTests\\" + std::to_wstring(GetCurrentProcessId());
        LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                         nullptr, key_.put(), nullptr);
        ASSERT_EQ(status, ERROR_SUCCESS);
    }

    void TearDown() override {
        key_.reset();
        EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, keyPath_.c_str()), ERROR_SUCCESS);
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\HelanSetupTests");  // when no other run uses it
    }

    void Set(const wchar_t* name, DWORD type, const std::string& bytes) {
        ASSERT_EQ(RegSetValueExW(key_.get(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS)
            << name;
    }

    std::wstring Read(const wchar_t* name) { return win::ReadRegistryText(HKEY_CURRENT_USER, keyPath_.c_str(), name); }

    std::wstring keyPath_;
    handles::UniqueKey key_;
};

// A text as the registry holds it: its UTF-16 units, byte by byte.
std::string Bytes(const std::wstring& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(wchar_t));
}

// A text with its terminating zero, as RegSetValueExW wants a REG_SZ.
std::string Sz(const std::wstring& s) { return Bytes(s + L'\0'); }


TEST_F(RegistryText, TakesTextValuesAndNothingElse) {
    const std::wstring longText = L"C:\\" + std::wstring(6000, L'a') + L"\\b.exe";
    struct Case {
        const wchar_t* name;
        DWORD type;
        std::string stored;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"", REG_SZ, Sz(LR"("C:\Browser\b.exe" "%1")"), LR"("C:\Browser\b.exe" "%1")"},
        {L"plain", REG_SZ, Sz(LR"("C:\B\b.exe" %1)"), LR"("C:\B\b.exe" %1)"},
        {L"gbk", REG_SZ, Sz(LR"("C:\淺\浏览器.exe" "%1")"), LR"("C:\淺\浏览器.exe" "%1")"},
        {L"empty", REG_SZ, Sz(L""), L""},
        {L"no data", REG_SZ, "", L""},
        {L"beyond GBK", REG_SZ, Sz(L"\"C:\\Jörg 䶮\xD842\xDE0C\\b.exe\" %1"), L"\"C:\\Jörg 䶮\xD842\xDE0C\\b.exe\" %1"},
        {L"lone surrogate", REG_SZ, Sz(L"C:\\B\xD842\\b.exe"), L"C:\\B\xD842\\b.exe"},
        // Stored without its terminating zero: the text is every unit stored.
        {L"unterminated", REG_SZ, Bytes(L"C:\\B\\b.exe"), L"C:\\B\\b.exe"},
        // An odd number of bytes: the last byte, half a unit, is no part of it.
        {L"odd, terminated", REG_SZ, Sz(L"C:\\B\\b.exe") + "x", L"C:\\B\\b.exe"},
        {L"odd, unterminated", REG_SZ, Bytes(L"C:\\B\\b.exe") + '\0', L"C:\\B\\b.exe"},
        {L"odd, half a character", REG_SZ, Bytes(L"C:\\B\\b.exe").substr(0, 19), L"C:\\B\\b.ex"},
        {L"one byte", REG_SZ, "C", L""},
        // The text ends before the first zero unit.
        {L"inner zero", REG_SZ, Sz(std::wstring(L"C:\\B\\b.exe\0junk", 15)), L"C:\\B\\b.exe"},
        {L"long", REG_SZ, Sz(longText), longText},
        {L"dword", REG_DWORD, std::string("\x01\x00\x00\x00", 4), L""},
        {L"binary", REG_BINARY, Bytes(L"C:\\B\\b.exe"), L""},
        {L"multi", REG_MULTI_SZ, Sz(std::wstring(L"C:\\B\\b.exe\0x\0", 13)), L""},
    };
    for (const Case& c : cases) Set(c.name, c.type, c.stored);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(L"value [") + c.name + L"]");
        EXPECT_EQ(Read(c.name), c.expected);
    }
    EXPECT_EQ(Read(L"missing"), L"");
    EXPECT_EQ(win::ReadRegistryText(HKEY_CURRENT_USER, (keyPath_ + L"\\missing").c_str(), L""), L"");
    EXPECT_EQ(win::ReadRegistryText(HKEY_CURRENT_USER, (keyPath_ + L"\\missing").c_str(), L"plain"), L"");
}

// What is wrong with a value that another program wrote carelessly is in
// the log, for support staff; a sound value adds nothing there.
TEST_F(RegistryText, TheLogSaysWhatWasWrongWithAValue) {
    const files::TempFolder temp(L"helan-registry");
    const std::wstring log = temp / L"helan-registry.log";
    Set(L"sound", REG_SZ, Sz(L"C:\\B\\b.exe"));
    Set(L"odd", REG_SZ, Sz(L"C:\\B\\b.exe") + "x");
    // Cut in the middle of its last character: neither whole nor terminated.
    // (Wine adds the zero to an even value stored without one; Windows
    // does not, and then only the second line shows.)
    Set(L"cut", REG_SZ, Bytes(L"C:\\B\\b.exe").substr(0, 19));
    win::OpenLog(log);
    const std::string opened = files::ReadBytes(log);
    Read(L"sound");
    const std::string sound = files::ReadBytes(log);
    Read(L"odd");
    const std::string odd = files::ReadBytes(log);
    Read(L"cut");
    win::CloseLog();
    const std::string all = files::ReadBytes(log);
    EXPECT_EQ(sound, opened);
    EXPECT_NE(odd.find(u8"\\odd 的长度是奇数字节（23），最后一个字节不算"), std::string::npos) << odd;
    EXPECT_EQ(odd.find(u8"没有结尾的零"), std::string::npos) << odd;
    EXPECT_NE(all.find(u8"\\cut 的长度是奇数字节（19），最后一个字节不算"), std::string::npos) << all;
    EXPECT_NE(all.find(u8"\\cut 没有结尾的零"), std::string::npos) << all;
}

TEST_F(RegistryText, ExpandsEnvironmentReferences) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"HELAN_TEST_BROWSER_DIR", L"C:\\Tools\\浏览器"));
    const std::wstring longDir(3000, L'd');
    ASSERT_TRUE(SetEnvironmentVariableW(L"HELAN_TEST_LONG_DIR", longDir.c_str()));
    struct Case {
        const wchar_t* name;
        std::string stored;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"dir", Sz(LR"("%HELAN_TEST_BROWSER_DIR%\b.exe" "%1")"), LR"("C:\Tools\浏览器\b.exe" "%1")"},
        {L"twice", Sz(L"%HELAN_TEST_LONG_DIR%\\%HELAN_TEST_LONG_DIR%"), longDir + L"\\" + longDir},
        {L"undefined", Sz(L"%HELAN_TEST_UNDEFINED%\\b.exe"), L"%HELAN_TEST_UNDEFINED%\\b.exe"},
        {L"unterminated", Bytes(L"%HELAN_TEST_BROWSER_DIR%"), L"C:\\Tools\\浏览器"},
        {L"odd", Sz(L"%HELAN_TEST_BROWSER_DIR%") + "x", L"C:\\Tools\\浏览器"},
        {L"empty", Sz(L""), L""},
    };
    for (const Case& c : cases) Set(c.name, REG_EXPAND_SZ, c.stored);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(L"value [") + c.name + L"]");
        EXPECT_EQ(Read(c.name), c.expected);
    }
    // A REG_SZ is taken as stored, references and all.
    Set(L"not expanded", REG_SZ, Sz(L"%HELAN_TEST_BROWSER_DIR%"));
    EXPECT_EQ(Read(L"not expanded"), L"%HELAN_TEST_BROWSER_DIR%");
}

// Every way through the read leaves no key open. Wine hands out the lowest
// free handle slot: after the reads, a new handle takes the slot that was
// free before them, unless a key left open took it.
TEST_F(RegistryText, ClosesTheKeyOnEveryPath) {
    Set(L"text", REG_SZ, Sz(L"C:\\b.exe"));
    Set(L"expand", REG_EXPAND_SZ, Sz(L"%SystemRoot%\\b.exe"));
    Set(L"dword", REG_DWORD, std::string(4, '\0'));
    Read(L"text");  // opens and keeps HKEY_CURRENT_USER itself, once
    HANDLE free = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(free, nullptr);
    CloseHandle(free);
    for (const wchar_t* name : {L"text", L"expand", L"dword", L"missing"}) Read(name);
    EXPECT_EQ(win::ReadRegistryText(HKEY_CURRENT_USER, (keyPath_ + L"\\missing").c_str(), L""), L"");
    handles::UniqueHandle next(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    EXPECT_EQ(next.get(), free) << "a registry key stayed open";
}

TEST(ResolveDefaultBrowser, GivesWineBrowserInAFreshPrefix) {
    EXPECT_EQ(win::ReadRegistryText(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", L""),
              LR"("C:\windows\system32\winebrowser.exe" "%1")");
    Session session;
    session.browser.program = L"previous";
    ResolveDefaultBrowser(session);
    EXPECT_EQ(session.browser.program, LR"(C:\windows\system32\winebrowser.exe)");
}

// The http open command of this prefix, replaced for one test and put back.
class HttpCommand : public ::testing::Test {
protected:
    static constexpr const wchar_t* kKey = L"http\\shell\\open\\command";
    void SetUp() override { original_ = win::ReadRegistryText(HKEY_CLASSES_ROOT, kKey, L""); }
    void TearDown() override { Set(REG_SZ, original_); }
    void Set(DWORD type, const std::wstring& command) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, kKey, nullptr, type, command.c_str(),
                                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    std::wstring original_;
};

// Only a browser that a shortcut can really start counts; anything else is
// "no browser", so that no shortcut is written to point nowhere.
TEST_F(HttpCommand, OnlyAnExistingAbsoluteBrowserCounts) {
    const files::TempFolder temp(L"helan-folder");
    const std::wstring folderExe = temp / L"browser.exe";
    ASSERT_TRUE(CreateDirectoryW(folderExe.c_str(), nullptr));
    const std::wstring wine = LR"(C:\windows\system32\winebrowser.exe)";
    struct Case { DWORD type; std::wstring command; std::wstring want; };
    const Case cases[] = {
        {REG_SZ, L"\"" + wine + L"\" \"%1\"", wine},
        {REG_EXPAND_SZ, LR"("%SystemRoot%\system32\winebrowser.exe" "%1")", wine},
        {REG_SZ, LR"(bin\browser.exe "%1")", L"exe"},                       // relative
        {REG_SZ, LR"(winebrowser.exe "%1")", L"exe"},
        {REG_EXPAND_SZ, LR"("%HELAN_NO_SUCH_VARIABLE%\browser.exe" "%1")", L"exe"},
        {REG_SZ, LR"("C:\helan\no\such\browser.exe" "%1")", L"exe"},         // not there
        {REG_SZ, L"\"" + folderExe + L"\" %1", L"exe"},                       // a folder
        {REG_SZ, L"\"C:\\" + std::wstring(260, L'a') + L"\\b.exe\" %1", L"exe"},  // beyond MAX_PATH
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Set(c.type, c.command);
        Session session;
        session.browser.program = L"previous";
        ResolveDefaultBrowser(session);
        EXPECT_EQ(session.browser.program, c.want);
    }
}

// A host that needs its own arguments keeps them, and a bare name of one is
// the System32 folder's; a command that starts this installer (the running
// program by any name, or the installed copy's name) gives no browser.
TEST_F(HttpCommand, HostsKeepTheirArgumentsAndTheInstallerIsNoBrowser) {
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const files::TempFolder folder(L"helan-installer");
    const std::wstring copy = folder / L"HelanSetup.exe";
    ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));
    // The running program by another spelling: its 8.3 name.
    wchar_t shortName[MAX_PATH];
    const DWORD shortLength = GetShortPathNameW(self, shortName, MAX_PATH);
    struct Case {
        std::wstring command;
        std::wstring program;
        std::wstring arguments;
    };
    std::vector<Case> cases = {
        {LR"(rundll32.exe url.dll,FileProtocolHandler %1)", LR"(C:\windows\System32\rundll32.exe)",
         L"url.dll,FileProtocolHandler %1"},
        {LR"("C:\windows\system32\cmd.exe" /c start "" "%1")", LR"(C:\windows\system32\cmd.exe)",
         LR"(/c start "" "%1")"},
        {LR"(rundll32.exe "%1")", L"exe", L""},
        {L"\"" + std::wstring(self) + L"\" \"%1\"", L"exe", L""},
        {L"\"" + copy + L"\" \"%1\"", L"exe", L""},
    };
    if (shortLength > 0 && shortLength < MAX_PATH && !win::SameName(shortName, self))
        cases.push_back({L"\"" + std::wstring(shortName) + L"\" %1", L"exe", L""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Set(REG_SZ, c.command);
        Session session;
        ResolveDefaultBrowser(session);
        EXPECT_TRUE(win::SameName(session.browser.program, c.program)) << Narrow(session.browser.program);
        EXPECT_EQ(session.browser.arguments, c.arguments);
    }
}

constexpr wchar_t kUserChoiceKey[] =
    L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
// Wine 8 does not merge HKEY_CURRENT_USER\Software\Classes into
// HKEY_CLASSES_ROOT: the ProgIds are written where HKEY_CLASSES_ROOT reads.
constexpr wchar_t kClassesKey[] = L"Software\\Classes\\";

// The user's http choice, the ProgIds it may name and the http command of
// this prefix, set for one test; everything written is deleted and the
// previous values are put back afterwards.
class UserChoice : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT hr = OleInitialize(nullptr);
        ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        oleStarted_ = true;
        httpCommand_ = win::ReadRegistryText(HKEY_CLASSES_ROOT, kHttpKey, L"");
        ASSERT_FALSE(httpCommand_.empty());
        handles::UniqueKey key;
        hadUserChoice_ = RegOpenKeyExW(HKEY_CURRENT_USER, kUserChoiceKey, 0, KEY_READ, key.put()) == ERROR_SUCCESS;
        if (hadUserChoice_) previousProgId_ = win::ReadRegistryText(HKEY_CURRENT_USER, kUserChoiceKey, L"ProgId");
    }
    void TearDown() override {
        for (const std::wstring& progId : progIds_)
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClassesKey + progId).c_str());
        EXPECT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, kHttpKey, nullptr, REG_SZ, httpCommand_.c_str(),
                                  static_cast<DWORD>((httpCommand_.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        if (hadUserChoice_) {
            SetUserChoice(previousProgId_);
        } else {
            RegDeleteTreeW(HKEY_CURRENT_USER, kUserChoiceKey);
        }
        if (oleStarted_) OleUninitialize();
    }

    // The ProgId the user chose for http; none removes the choice.
    void SetUserChoice(const std::optional<std::wstring>& progId) {
        RegDeleteTreeW(HKEY_CURRENT_USER, kUserChoiceKey);
        if (!progId) return;
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kUserChoiceKey, L"ProgId", REG_SZ, progId->c_str(),
                                  static_cast<DWORD>((progId->size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    // A ProgId of this test: `subKey` below it, with a default value.
    void SetProgIdValue(const std::wstring& progId, const std::wstring& subKey, DWORD type,
                        const std::wstring& value, const wchar_t* valueName = nullptr) {
        progIds_.push_back(progId.substr(0, progId.find(L'\\')));
        const std::wstring key = kClassesKey + progId + subKey;
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), valueName, type, value.c_str(),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS)
            << key;
    }
    void SetHttpCommand(const std::wstring& command) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, kHttpKey, nullptr, REG_SZ, command.c_str(),
                                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    // A folder or an empty file of this test (in temp_, which goes afterwards).
    std::wstring MakeFolder(const std::wstring& path) {
        EXPECT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << path << ": " << GetLastError();
        return path;
    }
    std::wstring MakeFile(const std::wstring& path) {
        handles::UniqueFile file(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_TRUE(file) << path << ": " << GetLastError();
        return path;
    }

    static constexpr const wchar_t* kHttpKey = L"http\\shell\\open\\command";
    bool oleStarted_ = false;
    std::wstring httpCommand_;
    bool hadUserChoice_ = false;
    std::wstring previousProgId_;
    std::vector<std::wstring> progIds_;
    const files::TempFolder temp_{L"HelanTest"};
};

TEST_F(UserChoice, TheShellReportsTheChosenProgId) {
    struct Case {
        std::optional<std::wstring> stored;
        std::wstring reported;
    };
    const Case cases[] = {
        {std::wstring(L"HelanTest.Browser"), L"HelanTest.Browser"},
        {std::wstring(L"HelanTest.浏览器淺"), L"HelanTest.浏览器淺"},
        {std::wstring(L"http"), L"http"},
        // Whatever no ANSI code page spells comes back exactly.
        {std::wstring(L"HelanTest.\u0E01Jörg\xD842\xDE0C"), L"HelanTest.\u0E01Jörg\xD842\xDE0C"},
        // No choice at all: no answer.
        {std::nullopt, L""},
    };
    // A fresh prefix chooses the scheme itself, whose own key holds the
    // machine's command.
    EXPECT_TRUE(hadUserChoice_);
    EXPECT_EQ(previousProgId_, L"http");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(L"(no UserChoice key)"));
        SetUserChoice(c.stored);
        EXPECT_EQ(win::UrlSchemeProgId(L"http"), c.reported);
    }
}

// Where the browser comes from: the user's choice when it names a browser a
// shortcut can start, the machine's http command otherwise, nothing when
// neither does. Each case writes its own keys.
TEST_F(UserChoice, BrowserComesFromTheChoiceOrTheHttpCommand) {
    const std::wstring chosen = MakeFile(MakeFolder(temp_ / L"HelanTest chosen") + L"\\chosen.exe");
    const std::wstring gbkFolder = MakeFolder(temp_ / L"HelanTest 淺");
    const std::wstring gbkBrowser = MakeFile(gbkFolder + L"\\浏览器.exe");
    const std::wstring rareFolder = MakeFolder(temp_ / L"HelanTest Jörg 䶮\xD842\xDE0C");
    const std::wstring rareBrowser = MakeFile(rareFolder + L"\\b.exe");
    const std::wstring folderExe = MakeFolder(temp_ / L"HelanTest folder.exe");
    const std::wstring machine = LR"(C:\windows\system32\winebrowser.exe)";
    const std::wstring machineCommand = L"\"" + machine + L"\" \"%1\"";
    const std::wstring noBrowser = LR"("C:\helan\no\such\browser.exe" "%1")";
    // The test's folder by its own name, for a command that names it through the environment.
    const std::wstring& ours = temp_.path();
    ASSERT_TRUE(SetEnvironmentVariableW(L"HELAN_TEST_FOLDER", ours.substr(ours.rfind(L'\\') + 1).c_str()));

    enum class Command { None, DelegateOnly, Sz, ExpandSz };
    struct Case {
        const wchar_t* what;
        std::optional<std::wstring> userChoice;  // none: no UserChoice key
        std::wstring progId;                     // the ProgId whose keys are written
        Command kind;
        std::wstring command;
        std::wstring httpCommand;
        std::wstring want;
    };
    const Case cases[] = {
        {L"a ProgId with a command", L"HelanTest.Chosen", L"HelanTest.Chosen", Command::Sz,
         L"\"" + chosen + L"\" -osint -url \"%1\"", machineCommand, chosen},
        {L"the choice wins over a usable http command it differs from", L"HelanTest.Chosen", L"HelanTest.Chosen",
         Command::Sz, chosen + L" %1", noBrowser, chosen},
        {L"REG_EXPAND_SZ with a GBK folder", L"HelanTest.Gbk", L"HelanTest.Gbk", Command::ExpandSz,
         LR"("%TEMP%\%HELAN_TEST_FOLDER%\HelanTest 淺\浏览器.exe" "%1")", machineCommand, gbkBrowser},
        {L"a folder outside GBK and beyond the BMP", L"HelanTest.Jörg\xD842\xDE0C", L"HelanTest.Jörg\xD842\xDE0C",
         Command::Sz, L"\"" + rareBrowser + L"\" \"%1\"", machineCommand, rareBrowser},
        {L"the http command names that folder", std::nullopt, L"", Command::None, L"",
         L"\"" + rareBrowser + L"\" \"%1\"", rareBrowser},
        {L"a ProgId with no command", L"HelanTest.Delegate", L"HelanTest.Delegate", Command::DelegateOnly, L"",
         machineCommand, machine},
        {L"a ProgId that does not exist", L"HelanTest.Missing", L"", Command::None, L"", machineCommand, machine},
        {L"the ProgId http", L"http", L"", Command::None, L"", machineCommand, machine},
        {L"no UserChoice key", std::nullopt, L"", Command::None, L"", machineCommand, machine},
        {L"a command without .exe", L"HelanTest.NoExe", L"HelanTest.NoExe", Command::Sz,
         LR"("C:\windows\system32\winebrowser" "%1")", machineCommand, machine},
        {L"a relative command", L"HelanTest.Relative", L"HelanTest.Relative", Command::Sz, LR"(winebrowser.exe "%1")",
         machineCommand, machine},
        {L"a command naming a folder", L"HelanTest.Folder", L"HelanTest.Folder", Command::Sz,
         L"\"" + folderExe + L"\" %1", machineCommand, machine},
        {L"a command naming a missing file", L"HelanTest.Gone", L"HelanTest.Gone", Command::Sz, noBrowser,
         machineCommand, machine},
        {L"both unusable", L"HelanTest.Gone", L"HelanTest.Gone", Command::Sz, noBrowser, noBrowser, L"exe"},
        {L"no choice, no http command", std::nullopt, L"", Command::None, L"", L"nothing here", L"exe"},
        // A ProgId reaches no key but its own open command: the keys written
        // would give `chosen` if the ProgId were taken as a path.
        {L"a ProgId with a backslash", std::wstring(L"HelanTest\\Evil"), L"HelanTest\\Evil", Command::Sz,
         L"\"" + chosen + L"\" %1", machineCommand, machine},
        {L"a ProgId of 10,000 characters", std::wstring(10000, L'p'), L"", Command::None, L"", machineCommand, machine},
        {L"an empty ProgId", std::wstring(), L"", Command::None, L"", machineCommand, machine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUserChoice(c.userChoice);
        SetHttpCommand(c.httpCommand);
        switch (c.kind) {
            case Command::None: break;
            case Command::DelegateOnly:
                SetProgIdValue(c.progId, L"\\shell\\open", REG_SZ, L"{00000000-0000-0000-0000-00000000ABCD}",
                               L"DelegateExecute");
                break;
            case Command::Sz: SetProgIdValue(c.progId, L"\\shell\\open\\command", REG_SZ, c.command); break;
            case Command::ExpandSz:
                SetProgIdValue(c.progId, L"\\shell\\open\\command", REG_EXPAND_SZ, c.command);
                break;
        }
        Session session;
        session.browser.program = L"previous";
        ResolveDefaultBrowser(session);
        EXPECT_EQ(session.browser.program, c.want);
        for (const std::wstring& progId : progIds_)
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClassesKey + progId).c_str());
    }
}

}  // namespace
