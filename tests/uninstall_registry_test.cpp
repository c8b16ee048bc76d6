// The entry in Apps & features as Windows' own tools see it: written for
// the user and for every user, listed by Wine's uninstaller (the same list
// as Settings), updated in place, and gone after removal.
#include "listing/uninstall_registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/handles.h"
#include "win/registry_text.h"
#include "win/system_info.h"

namespace {

using install::EntryValue;
using install::RecordScope;

// Builds the values through the real UninstallEntryValues, with the version as the one difference
// between two calls. Refused facts give an empty list, which the first test catches by asserting
// the number of values before it writes them.
std::vector<EntryValue> Values(const wchar_t* version) {
    install::EntryFacts f;
    f.productVersion = version;
    f.iconFile = L"C:\\Windows\\禾岚物流网\\禾岚物流网.ico";
    f.installFolder = L"C:\\Windows\\禾岚物流网\\";
    f.year = 2025, f.month = 3, f.day = 14;
    f.installedBytes = 300000;
    f.siteAddress = L"http://www.helan.example/";
    f.installerCopy = L"C:\\Windows\\禾岚物流网\\Uninstall\\AllUsers\\HelanSetup.exe";
    std::optional<std::vector<EntryValue>> values = install::UninstallEntryValues(f);
    return values ? *values : std::vector<EntryValue>{};
}

// Converts in two passes: the first call measures, the second fills a string of that size. The
// byte count is passed explicitly, so no terminating zero is needed or counted, and empty input
// gives an empty text.
std::wstring Decode(const std::string& bytes, UINT codePage) {
    int length = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

// What `uninstaller --list` prints, one "key|||DisplayName" a line, as the
// console's code page gives it.
std::wstring ListedEntries() {
    wchar_t system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"(no system folder)";
    std::wstring program = std::wstring(system) + L"\\uninstaller.exe";
    std::wstring line = L"\"" + program + L"\" --list";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    handles::UniqueHandle readEnd, writeEnd;
    if (!CreatePipe(readEnd.put(), writeEnd.put(), &inherit, 0)) return L"(no pipe)";
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return L"(cannot start uninstaller: " + std::to_wstring(GetLastError()) + L")";
    handles::UniqueHandle processHandle(process.hProcess), thread(process.hThread);
    writeEnd.reset();
    // Read until the uninstaller has ended and its output is drained, not
    // until the pipe's end: a process it starts (Wine's desktop) may hold
    // the write end for ever.
    std::string bytes;
    char buffer[4096];
    const ULONGLONG deadline = GetTickCount64() + 30000;
    for (bool ended = false;;) {
        DWORD available = 0, read = 0;
        if (!PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr)) break;  // written and closed
        if (available > 0) {
            if (!ReadFile(readEnd.get(), buffer, sizeof buffer, &read, nullptr) || read == 0) break;
            bytes.append(buffer, read);
            continue;
        }
        if (ended) break;
        if (GetTickCount64() > deadline) break;
        ended = WaitForSingleObject(processHandle.get(), 50) == WAIT_OBJECT_0;
    }
    EXPECT_EQ(WaitForSingleObject(processHandle.get(), 0), WAIT_OBJECT_0) << "uninstaller --list did not end";
    return Decode(bytes, GetConsoleOutputCP() ? GetConsoleOutputCP() : GetACP());
}

// Counts occurrences that fill a whole line, ended by CR, LF or the end of the text. For "ab" in
// "ab\r\nabc\r\nab" the finds are at 0, 4 and 9; the one at 4 is followed by "c", so the result is
// 2. The test against the text's size comes first and keeps the index after it in range.
int CountLines(const std::wstring& text, const std::wstring& line) {
    int count = 0;
    for (size_t p = text.find(line); p != std::wstring::npos; p = text.find(line, p + 1))
        if ((p == 0 || text[p - 1] == L'\n') && (p + line.size() == text.size() || text[p + line.size()] == L'\r' ||
                                                 text[p + line.size()] == L'\n'))
            ++count;
    return count;
}

// Must name the same hive that the installer's code uses for the scope, since the tests open the
// key directly through it.
HKEY RootOf(RecordScope scope) { return scope == RecordScope::AllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// The entry's values as the registry holds them, compared one by one.
void ExpectStored(RecordScope scope, const std::vector<EntryValue>& values) {
    // Reads with the plain registry functions, so the writer is not checked by its own reader
    // alone. The function returns void because the ASSERT macros leave it with a bare return.
    handles::UniqueKey key;
    ASSERT_EQ(RegOpenKeyExW(RootOf(scope), install::kUninstallKey, 0, KEY_READ | KEY_WOW64_64KEY, key.put()),
              ERROR_SUCCESS);
    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // Together with the lookups below, an equal count means that the key holds these values and no
    // others.
    EXPECT_EQ(count, values.size()) << "the entry holds other values too";
    for (const EntryValue& v : values) {
        SCOPED_TRACE(std::string(v.name.begin(), v.name.end()));
        BYTE data[4096];
        std::fill(std::begin(data), std::end(data), 0xA5);  // a sentinel: what the read leaves alone
        DWORD type = 0, bytes = sizeof data;
        // The size is both input and output: it goes in as the buffer's capacity and comes back as
        // the bytes stored, so it is set anew for each value.
        ASSERT_EQ(RegQueryValueExW(key.get(), v.name.c_str(), nullptr, &type, data, &bytes), ERROR_SUCCESS);
        if (v.type == EntryValue::Type::Number) {
            EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
            ASSERT_EQ(bytes, 4u);
            EXPECT_EQ(*reinterpret_cast<DWORD*>(data), v.number);
        } else {
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            // The size is asserted before the text is built, because the wstring constructor below
            // reads up to the first zero.
            ASSERT_EQ(bytes, (v.text.size() + 1) * sizeof(wchar_t)) << "stored with its zero";
            EXPECT_EQ(std::wstring(reinterpret_cast<wchar_t*>(data)), v.text);
            EXPECT_EQ(install::ReadUninstallEntryText(scope, v.name.c_str()), v.text);
        }
    }
}

TEST(UninstallRegistry, ListedAfterWritingUpdatedInPlaceGoneAfterDeleting) {
    const std::wstring listed = std::wstring(install::kUninstallKeyName) + L"|||禾岚物流网";
    for (RecordScope scope : {RecordScope::CurrentUser, RecordScope::AllUsers}) {
        SCOPED_TRACE(scope == RecordScope::AllUsers ? "HKLM" : "HKCU");
        // The destructor also runs when an ASSERT leaves the test early, so a failed run does not
        // leave its entry in the registry.
        struct Cleanup {
            RecordScope scope;
            ~Cleanup() { install::DeleteUninstallEntry(scope); }
        } cleanup{scope};
        // Clears what an interrupted run may have left. The result is ignored, as normally there
        // is nothing to delete.
        install::DeleteUninstallEntry(scope);
        ASSERT_EQ(CountLines(ListedEntries(), listed), 0) << "an entry from before";

        const std::vector<EntryValue> first = Values(L"1.0.0.0");
        ASSERT_EQ(first.size(), 12u);
        ASSERT_EQ(install::WriteUninstallEntry(scope, first), S_OK);
        std::wstring list = ListedEntries();
        EXPECT_EQ(CountLines(list, listed), 1) << "uninstaller --list printed:\n" << std::string(list.begin(), list.end());
        ExpectStored(scope, first);

        // A second installation, after another program (or a later version)
        // added a value: still one entry, holding exactly the new values.
        handles::UniqueKey key;
        ASSERT_EQ(RegOpenKeyExW(RootOf(scope), install::kUninstallKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, key.put()),
                  ERROR_SUCCESS);
        const wchar_t stale[] = L"stale";
        ASSERT_EQ(RegSetValueExW(key.get(), L"Comments", 0, REG_SZ, reinterpret_cast<const BYTE*>(stale), sizeof stale),
                  ERROR_SUCCESS);
        // Closes the test's own handle, so that it is not open on the key while the entry is
        // rewritten and deleted.
        key.reset();
        const std::vector<EntryValue> second = Values(L"1.0.1.0");
        ASSERT_EQ(install::WriteUninstallEntry(scope, second), S_OK);
        EXPECT_EQ(CountLines(ListedEntries(), listed), 1);
        // Had "Comments" survived the update, the key would hold 13 values instead of 12 and the
        // count check would fail.
        ExpectStored(scope, second);

        EXPECT_EQ(install::DeleteUninstallEntry(scope), S_OK);
        EXPECT_EQ(CountLines(ListedEntries(), listed), 0);
        EXPECT_EQ(install::DeleteUninstallEntry(scope), S_FALSE) << "nothing left to delete";
        EXPECT_FALSE(install::ReadUninstallEntryText(scope, L"DisplayName"));
    }
}

// Any program of the user may add subkeys under the entry, a registry link
// among them: removal deletes the whole entry, and the link itself, never
// the key the link names.
TEST(UninstallRegistry, DeletedWithSubkeysAndNeverThroughALink) {
    const std::wstring victimName = L"Software\\HelanUninstallVictim-" + std::to_wstring(GetCurrentProcessId());
    const std::vector<EntryValue> values = Values(L"1.0.0.0");
    ASSERT_EQ(install::WriteUninstallEntry(RecordScope::CurrentUser, values), S_OK);
    const std::wstring entry = install::kUninstallKey;
    handles::UniqueKey child;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (entry + L"\\Added\\Deeper").c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, child.put(), nullptr),
              ERROR_SUCCESS);
    child.reset();
    handles::UniqueKey victim;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, victimName.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, victim.put(),
                              nullptr),
              ERROR_SUCCESS);
    const wchar_t kept[] = L"kept";
    ASSERT_EQ(RegSetValueExW(victim.get(), L"Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(kept), sizeof kept),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExW(victim.get(), L"Below", 0, nullptr, 0, KEY_SET_VALUE, nullptr, child.put(), nullptr),
              ERROR_SUCCESS);
    child.reset();
    victim.reset();
    // The link: \Registry\User\<SID>\<victim>, where HKCU's keys live.
    bool linked = false;
    {
        const std::wstring sid = win::ProcessAccount();
        const std::wstring target = std::wstring(L"\\Registry\\User\\") + sid + L"\\" + victimName;
        handles::UniqueKey link;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, (entry + L"\\Link").c_str(), 0, nullptr,
                            REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE, KEY_ALL_ACCESS | KEY_CREATE_LINK | KEY_WOW64_64KEY,
                            nullptr, link.put(), nullptr) == ERROR_SUCCESS) {
            linked = RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK,
                                    reinterpret_cast<const BYTE*>(target.c_str()),
                                    static_cast<DWORD>(target.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
        }
    }
    EXPECT_EQ(install::DeleteUninstallEntry(RecordScope::CurrentUser), S_OK);
    EXPECT_FALSE(install::ReadUninstallEntryText(RecordScope::CurrentUser, L"DisplayName"));
    handles::UniqueKey gone;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, entry.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, gone.put()),
              ERROR_FILE_NOT_FOUND);
    // The key the link named, with its value and subkey, is untouched.
    handles::UniqueKey after;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (victimName + L"\\Below").c_str(), 0, KEY_READ, after.put()),
              ERROR_SUCCESS);
    after.reset();
    wchar_t read[16] = L"";
    DWORD bytes = sizeof read;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, victimName.c_str(), L"Value", RRF_RT_REG_SZ, nullptr, read, &bytes),
              ERROR_SUCCESS);
    EXPECT_STREQ(read, L"kept");
    RegDeleteTreeW(HKEY_CURRENT_USER, victimName.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, victimName.c_str());
    if (!linked) GTEST_SKIP() << "this system made no registry link: only the subkeys were tried";
}

// A link planted at the entry's name, or at a key above it, names another
// program's key holding values of its own. Writing the entry is refused and
// writes nothing there; deleting it is refused and deletes nothing there;
// the other program's values all stay.
struct PlantedLink {
    const char* what;
    RecordScope scope;
    std::wstring linkPath;  // below the scope's root
};

std::wstring NativeRootOf(RecordScope scope) {
    return scope == RecordScope::AllUsers ? std::wstring(L"\\Registry\\Machine\\")
                                          : L"\\Registry\\User\\" + win::ProcessAccount() + L"\\";
}

bool PlantLink(HKEY root, const std::wstring& at, const std::wstring& target) {
    handles::UniqueKey link;
    if (RegCreateKeyExW(root, at.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS | KEY_CREATE_LINK | KEY_WOW64_64KEY, nullptr, link.put(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    return RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target.c_str()),
                          static_cast<DWORD>(target.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void DeleteLink(HKEY root, const std::wstring& at) {
    handles::UniqueKey link;
    if (RegOpenKeyExW(root, at.c_str(), REG_OPTION_OPEN_LINK, DELETE | KEY_WOW64_64KEY, link.put()) != ERROR_SUCCESS)
        return;
    using NtDeleteKeyFn = LONG(NTAPI*)(HANDLE);
    auto ntDeleteKey = reinterpret_cast<NtDeleteKeyFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    if (ntDeleteKey) ntDeleteKey(link.get());
}

TEST(UninstallRegistry, NeitherWrittenNorDeletedThroughALink) {
    const std::wstring entry = install::kUninstallKey;
    const std::wstring uninstall = entry.substr(0, entry.rfind(L'\\'));
    const std::wstring victimName = L"Software\\HelanLinkVictim-" + std::to_wstring(GetCurrentProcessId());
    const PlantedLink cases[] = {
        {"at the user's entry", RecordScope::CurrentUser, entry},
        {"at the machine's entry", RecordScope::AllUsers, entry},
        {"at the user's Uninstall key, the entry's parent", RecordScope::CurrentUser, uninstall + L"\\HelanLinkParent"},
    };
    for (const PlantedLink& c : cases) {
        SCOPED_TRACE(c.what);
        const HKEY root = RootOf(c.scope);
        install::DeleteUninstallEntry(c.scope);
        // The other program's key, and below it the name our entry would
        // have when reached through a link at its parent.
        handles::UniqueKey victim;
        ASSERT_EQ(RegCreateKeyExW(root, (victimName + L"\\HelanSetup").c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, victim.put(), nullptr),
                  ERROR_SUCCESS);
        victim.reset();
        ASSERT_EQ(RegOpenKeyExW(root, victimName.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, victim.put()),
                  ERROR_SUCCESS);
        const wchar_t agent[] = L"C:\\Program Files\\Agent\\agent.exe";
        ASSERT_EQ(RegSetValueExW(victim.get(), L"SecurityAgent", 0, REG_SZ, reinterpret_cast<const BYTE*>(agent),
                                 sizeof agent),
                  ERROR_SUCCESS);
        victim.reset();
        const std::wstring& linkAt = c.linkPath;
        // The real Uninstall key cannot be replaced while other entries live
        // in it: a link at a parent takes a fresh key's place, and the entry
        // goes below that name, as Uninstall\HelanSetup would.
        const bool atParent = c.linkPath != entry;
        const std::wstring at = atParent ? linkAt + L"\\HelanSetup" : entry;
        ASSERT_TRUE(PlantLink(root, linkAt, NativeRootOf(c.scope) + victimName)) << "no registry link here";
        struct Cleanup {
            HKEY root;
            std::wstring link, victim;
            ~Cleanup() {
                DeleteLink(root, link);
                RegDeleteTreeW(root, victim.c_str());
                RegDeleteKeyW(root, victim.c_str());
            }
        } cleanup{root, linkAt, victimName};

        EXPECT_EQ(install::WriteUninstallEntryAt(c.scope, at, Values(L"1.0.0.0")), install::kRegistryLinkRefused);
        EXPECT_EQ(install::DeleteUninstallEntryAt(c.scope, at), install::kRegistryLinkRefused);
        // The other program's key holds its own value and nothing of ours;
        // its subkey was neither written nor deleted.
        handles::UniqueKey after;
        ASSERT_EQ(RegOpenKeyExW(root, victimName.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, after.put()), ERROR_SUCCESS);
        DWORD count = 0;
        ASSERT_EQ(RegQueryInfoKeyW(after.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(count, 1u) << "values were written through the link";
        wchar_t read[64] = L"";
        DWORD bytes = sizeof read;
        EXPECT_EQ(RegGetValueW(after.get(), nullptr, L"SecurityAgent", RRF_RT_REG_SZ, nullptr, read, &bytes),
                  ERROR_SUCCESS);
        EXPECT_STREQ(read, agent);
        handles::UniqueKey below;
        EXPECT_EQ(RegOpenKeyExW(after.get(), L"HelanSetup", 0, KEY_READ | KEY_WOW64_64KEY, below.put()), ERROR_SUCCESS)
            << "the key behind the link was deleted";
        EXPECT_EQ(RegQueryInfoKeyW(below.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(count, 0u) << "values were written below the link";
    }
}

// A key of another program at the entry's name keeps the values it had:
// only our own entry loses what a later version added.
TEST(UninstallRegistry, AnotherProgramsKeyAtOurNameKeepsItsValues) {
    struct Cleanup {
        ~Cleanup() { install::DeleteUninstallEntry(RecordScope::CurrentUser); }
    } cleanup;
    install::DeleteUninstallEntry(RecordScope::CurrentUser);
    handles::UniqueKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, install::kUninstallKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                              nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    const wchar_t other[] = L"Other";
    ASSERT_EQ(RegSetValueExW(key.get(), L"OtherVendor", 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof other),
              ERROR_SUCCESS);
    key.reset();
    ASSERT_EQ(install::WriteUninstallEntry(RecordScope::CurrentUser, Values(L"1.0.0.0")), S_OK);
    EXPECT_EQ(win::ReadRegistryValueText(HKEY_CURRENT_USER, install::kUninstallKey, L"OtherVendor",
                                         win::RegistryText::StringOnly, KEY_WOW64_64KEY),
              std::wstring(L"Other"));
    // Once the entry is ours (its DisplayName is), a second write drops it.
    ASSERT_EQ(install::WriteUninstallEntry(RecordScope::CurrentUser, Values(L"1.0.1.0")), S_OK);
    ExpectStored(RecordScope::CurrentUser, Values(L"1.0.1.0"));
}

// The 64-bit view, where a 64-bit Settings reads, not the 32-bit one.
TEST(UninstallRegistry, WrittenToThe64BitView) {
    // The every-user scope is used because Windows keeps separate 32-bit and 64-bit views of much
    // of HKEY_LOCAL_MACHINE\Software. Naming the view in each call makes the result independent of
    // whether the test itself is a 32-bit or 64-bit program.
    struct Cleanup {
        ~Cleanup() { install::DeleteUninstallEntry(RecordScope::AllUsers); }
    } cleanup;
    ASSERT_EQ(install::WriteUninstallEntry(RecordScope::AllUsers, Values(L"1.0.0.0")), S_OK);
    handles::UniqueKey key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, install::kUninstallKey, 0, KEY_READ | KEY_WOW64_64KEY, key.put()),
              ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, install::kUninstallKey, 0, KEY_READ | KEY_WOW64_32KEY, key.put()),
              ERROR_FILE_NOT_FOUND);
}

}  // namespace
