// The copy of the program that Apps & features starts, and the record
// beside it: where they live, the check that only administrators can change
// that folder (against the access lists Wine reports), the copy replacing
// one that runs, and the record file written whole or not at all.
#include "listing/installer_copy.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "product/product.h"
#include "removal/self_removal.h"
#include "tests/support/files.h"
#include "tests/support/planted_files.h"
#include "tests/support/wide.h"
#include "win/handles.h"
#include "tests/support/verdict_names.h"

namespace {

using files::ReadBytes;
using files::WriteBytes;
using install::RecordScope;
using install::TrustVerdict;

// The path comes without a closing backslash, so callers add their own before a subfolder.
std::wstring WindowsFolder() {
    wchar_t windows[MAX_PATH];
    UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows, length);
}

// Takes the deletions at the next start of Windows of what lies in `folder`
// back out of the list, so that the shared prefix keeps none of ours.
void ForgetDeletionsAtReboot(const std::wstring& folder) {
    const wchar_t* key = L"System\\CurrentControlSet\\Control\\Session Manager";
    DWORD bytes = 0;
    // This first call only asks for the size. Where the value does not exist there is nothing to
    // take out.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS)
        return;
    // One element more than asked for, so that the last item ends in a null whatever was stored.
    std::wstring list(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr,
                     list.data(), &bytes) != ERROR_SUCCESS)
        return;
    std::vector<std::wstring> items;
    // The list holds pairs of source and target, and a deletion has an empty target. An empty item
    // therefore does not mean the end, and the walk goes by length. One deletion of C:\a takes 8 +
    // 1 characters, an empty target and the closing null, 11 in all: start goes 0, 9, 10, 11 and
    // gives three items.
    for (size_t start = 0; start < bytes / sizeof(wchar_t);) {
        std::wstring item = list.c_str() + start;
        start += item.size() + 1;
        items.push_back(item);
    }
    std::wstring kept;
    const std::wstring ours = L"\\??\\" + folder;
    // Goes pair by pair, so that a source never loses its target. The condition i + 1 < size
    // leaves out the unpaired item that the closing null produced: with three items only i = 0
    // runs.
    for (size_t i = 0; i + 1 < items.size(); i += 2)
        if (items[i].rfind(ours, 0) != 0) kept += items[i] + L'\0' + items[i + 1] + L'\0';
    handles::UniqueKey session;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_SET_VALUE, session.put()) != ERROR_SUCCESS) return;
    // With no pair left the value itself goes; otherwise the list gets back the closing null that
    // the pair loop dropped.
    if (kept.empty()) {
        RegDeleteValueW(session.get(), L"PendingFileRenameOperations");
    } else {
        kept += L'\0';
        RegSetValueExW(session.get(), L"PendingFileRenameOperations", 0, REG_MULTI_SZ,
                       reinterpret_cast<const BYTE*>(kept.data()), static_cast<DWORD>(kept.size() * sizeof(wchar_t)));
    }
}

// Lets Everyone do anything with `path`, as a careless administrator might.
bool OpenToEveryone(const std::wstring& path) {
    // Full access for SYSTEM, Administrators and Everyone (WD), inherited by files and folders
    // made inside. The first two stay so that the test can still clean up.
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;WD)",
                                                              SDDL_REVISION_1, &sd, nullptr))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    // `dacl` points into `sd`, so `sd` may be freed only after the list has been set.
    GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
    DWORD error = SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                        nullptr, nullptr, dacl, nullptr);
    LocalFree(sd);
    return error == ERROR_SUCCESS;
}

// The access list as Windows' own SDDL writer shows it: each entry's type,
// whether it is for what is made inside only, and its SID.
std::vector<std::wstring> EntriesAsSddl(const std::wstring& path) {
    // Reads the list by a second route, through the system's text form, to compare with what
    // ReadSecurityFacts returns. An entry such as (A;OICIIO;FA;;;BA) becomes "A|IO|S-1-5-32-544".
    // If the list cannot be read the result is empty.
    std::vector<std::wstring> entries;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              nullptr, &sd) != ERROR_SUCCESS)
        return entries;
    LPWSTR text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr);
    const std::wstring sddl = text ? text : L"";
    LocalFree(text);
    LocalFree(sd);
    for (size_t open = sddl.find(L'('); open != std::wstring::npos; open = sddl.find(L'(', open + 1)) {
        std::vector<std::wstring> fields;
        size_t close = sddl.find(L')', open), start = open + 1;
        // Cuts one entry at its semicolons. When no semicolon is left before the bracket, find
        // gives a later entry's position or npos, both greater than `close`, and the rest up to
        // the bracket is the last field, the SID.
        for (size_t semi; (semi = sddl.find(L';', start)) < close; start = semi + 1)
            fields.push_back(sddl.substr(start, semi - start));
        fields.push_back(sddl.substr(start, close - start));
        // SDDL shortens well-known SIDs to two letters, such as BA. Converting to a SID and back
        // gives the full S-1- form; text that does not convert stays as it is.
        PSID sid = nullptr;
        std::wstring full = fields.back();
        if (ConvertStringSidToSidW(fields.back().c_str(), &sid)) {
            LPWSTR sidText = nullptr;
            ConvertSidToStringSidW(sid, &sidText);
            full = sidText;
            LocalFree(sidText);
            LocalFree(sid);
        }
        entries.push_back(fields[0] + L"|" + (fields[1].find(L"IO") != std::wstring::npos ? L"IO" : L"") + L"|" + full);
    }
    return entries;
}

TEST(InstallerCopy, SecurityFactsAreWhatTheSystemReports) {
    for (const std::wstring& path : {WindowsFolder(), WindowsFolder() + L"\\system32", std::wstring(L"C:\\")}) {
        SCOPED_TRACE(Narrow(path));
        const install::SecurityFacts facts = install::ReadSecurityFacts(path);
        ASSERT_TRUE(facts.read);
        EXPECT_TRUE(facts.hasDacl);
        EXPECT_EQ(facts.owner.rfind(L"S-1-", 0), 0u) << Narrow(facts.owner);
        std::vector<std::wstring> read;
        for (const install::AceFact& ace : facts.aces)
            read.push_back(std::wstring(ace.type == install::AceFact::Type::Allow ? L"A" : L"D") + L"|" +
                           (ace.inheritOnly ? L"IO" : L"") + L"|" + ace.sid);
        EXPECT_EQ(read, EntriesAsSddl(path));
    }
    for (const wchar_t* path : {L"\\\\server\\share", L"\\\\?\\C:\\windows", L"windows", L"C:\\no-such-folder"})
        EXPECT_FALSE(install::ReadSecurityFacts(path).read) << Narrow(path);
}

TEST(InstallerCopy, FolderPassesOnlyWhileNobodyElseCanChangeIt) {
    const std::wstring windows = WindowsFolder();
    EXPECT_EQ(install::CopyFolderFor(RecordScope::AllUsers), windows + L"\\禾岚物流网\\Uninstall\\AllUsers\\");
    const std::wstring mine = install::CopyFolderFor(RecordScope::CurrentUser);
    EXPECT_EQ(mine.rfind(windows + L"\\禾岚物流网\\Uninstall\\S-1-5-", 0), 0u) << Narrow(mine);

    const files::TempFolder trusted(L"helan-trust", windows);
    const std::wstring outer = trusted.path(), inner = outer + L"\\inner\\";
    ASSERT_TRUE(CreateDirectoryW(inner.c_str(), nullptr));
    install::TrustCheck check = install::CheckAdminOnly(inner);
    EXPECT_STREQ(Name(check.judgement.verdict), "AdminOnly") << Narrow(check.path) << " " << Narrow(check.judgement.who);

    ASSERT_TRUE(OpenToEveryone(inner));
    check = install::CheckAdminOnly(inner);
    EXPECT_STREQ(Name(check.judgement.verdict), "WritableByOthers");
    EXPECT_EQ(check.judgement.who, L"S-1-1-0");
    EXPECT_EQ(check.path, inner);

    // Open the folder above instead: the inner one could be taken away.
    ASSERT_TRUE(RemoveDirectoryW(inner.c_str()) && CreateDirectoryW(inner.c_str(), nullptr));
    ASSERT_TRUE(OpenToEveryone(outer));
    check = install::CheckAdminOnly(inner);
    EXPECT_STREQ(Name(check.judgement.verdict), "WritableByOthers");
    EXPECT_EQ(check.path, outer + L"\\");

    for (const wchar_t* path : {L"\\\\server\\share\\x\\", L"C:\\", L"x\\", L"C:\\a\\..\\b\\"})
        EXPECT_STREQ(Name(install::CheckAdminOnly(path).judgement.verdict), "NotLocal") << Narrow(path);
}

// The copy is the program's bytes, in place even of a copy that runs; a
// folder others could change gets no copy.
TEST(InstallerCopy, PlacedEvenOverARunningCopyNeverWhereOthersCanWrite) {
    const char* probeUnix = std::getenv("HELAN_SELF_REMOVAL_PROBE");
    ASSERT_NE(probeUnix, nullptr) << "HELAN_SELF_REMOVAL_PROBE is not set";
    std::wstring probe = L"Z:" + std::wstring(probeUnix, probeUnix + std::strlen(probeUnix));
    for (wchar_t& c : probe) c = c == L'/' ? L'\\' : c;
    const std::wstring self = install::RunningProgram();
    const std::wstring folder = install::CopyFolderFor(RecordScope::CurrentUser);
    const std::wstring product = WindowsFolder() + L"\\禾岚物流网\\";
    const bool productExisted = GetFileAttributesW(product.c_str()) != INVALID_FILE_ATTRIBUTES;
    struct Cleanup {
        std::wstring folder, product;
        bool productExisted;
        ~Cleanup() {
            ForgetDeletionsAtReboot(folder);
            files::RemoveTree(folder);
            RemoveDirectoryW((product + L"Uninstall").c_str());
            if (!productExisted) RemoveDirectoryW(product.c_str());
        }
    } cleanup{folder, product, productExisted};
    files::RemoveTree(folder);
    std::vector<std::wstring> missing;
    for (const std::wstring& along : {product, product + L"Uninstall\\", folder})
        if (GetFileAttributesW(along.c_str()) == INVALID_FILE_ATTRIBUTES) missing.push_back(along);

    install::PlacedCopy placed = install::PlaceInstallerCopy(RecordScope::CurrentUser, probe);
    ASSERT_EQ(placed.result, S_OK) << Name(placed.trust.judgement.verdict) << " " << Narrow(placed.trust.path);
    EXPECT_EQ(placed.copy, folder + product::kInstallerCopy);
    EXPECT_EQ(ReadBytes(placed.copy), ReadBytes(probe));
    EXPECT_EQ(placed.createdFolders, missing) << "the folders made, outermost first";

    // The copy runs (as it does during a removal started from Settings)
    // while another installation replaces it.
    const std::wstring marker = folder + L"go-on";
    std::wstring line = L"\"" + placed.copy + L"\" wait \"" + marker + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(placed.copy.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    handles::UniqueHandle running(process.hProcess), thread(process.hThread);
    placed = install::PlaceInstallerCopy(RecordScope::CurrentUser, self);
    EXPECT_EQ(placed.result, S_OK);
    EXPECT_TRUE(placed.createdFolders.empty()) << "nothing was made this time";
    EXPECT_EQ(ReadBytes(placed.copy), ReadBytes(self)) << "the running copy was not replaced";
    ASSERT_TRUE(WriteBytes(marker, "go"));
    EXPECT_EQ(WaitForSingleObject(running.get(), 30000), WAIT_OBJECT_0);

    // Placed again from the copy itself: nothing to do.
    EXPECT_EQ(install::PlaceInstallerCopy(RecordScope::CurrentUser, placed.copy).result, S_OK);
    EXPECT_EQ(ReadBytes(placed.copy), ReadBytes(self));

    ASSERT_TRUE(OpenToEveryone(folder));
    placed = install::PlaceInstallerCopy(RecordScope::CurrentUser, probe);
    EXPECT_EQ(placed.result, E_ACCESSDENIED);
    EXPECT_STREQ(Name(placed.trust.judgement.verdict), "WritableByOthers");
    EXPECT_EQ(ReadBytes(placed.copy), ReadBytes(self)) << "written where others could change it";
}

TEST(InstallerCopy, RecordFileWholeOrNothing) {
    const files::TempFolder temp(L"helan-record");
    const std::wstring folder = temp.withBackslash();
    const std::wstring file = folder + product::kRecordFile;
    EXPECT_FALSE(install::ReadRecordFile(folder)) << "no file yet";

    install::InstallRecord record;
    record.scope = RecordScope::AllUsers;
    record.installFolder = L"D:\\禾岚物流网\\";
    record.createdFolders = {L"D:\\禾岚物流网\\"};
    record.iconFiles = {L"D:\\禾岚物流网\\禾岚物流网.ico"};
    record.shortcuts = {{L"C:\\Users\\Public\\Desktop\\禾岚物流网.lnk", L"C:\\b.exe", L"http://www.helan.example/"}};
    ASSERT_EQ(install::WriteRecordFile(folder, record), S_OK);
    std::optional<install::InstallRecord> read = install::ReadRecordFile(folder);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == record);
    EXPECT_EQ(ReadBytes(file).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(GetFileAttributesW((file + L".new").c_str()), INVALID_FILE_ATTRIBUTES) << "a stray file beside it";

    const std::string whole = ReadBytes(file);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() - 12)},
        {"an odd byte", whole + "x"},
        {"empty", ""},
        {"over 1 MiB", whole + std::string(install::kMaxRecordBytes, ' ')},
        {"UTF-8", "HelanSetupRecord=1\r\nEnd\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteBytes(file, c.bytes));
        EXPECT_FALSE(install::ReadRecordFile(folder));
    }
    ASSERT_TRUE(DeleteFileW(file.c_str()) && CreateDirectoryW(file.c_str(), nullptr));
    EXPECT_FALSE(install::ReadRecordFile(folder)) << "a folder by the record's name";
    EXPECT_NE(install::WriteRecordFile(folder, record), S_OK) << "written over a folder";
}

// The two most trusted files go through the checked writer: a link planted
// at either name, or at the name beside it that an earlier writer used
// (".new"), is never written through. The name gets a file of its own, and
// the files the links point at keep their bytes.
TEST(InstallerCopy, NeverWritesThroughALinkAtTheCopyOrTheRecord) {
    const files::TempFolder scratch(L"helan-copy-links", L"C:\\");
    const std::wstring folder = scratch.withBackslash();
    const std::wstring victims = folder + L"victims\\";
    ASSERT_TRUE(CreateDirectoryW(victims.c_str(), nullptr));
    const std::wstring copy = folder + product::kInstallerCopy;
    const std::wstring record = folder + product::kRecordFile;
    struct Planted {
        std::wstring link, victim;
    };
    const Planted links[] = {
        {copy, victims + L"copy.txt"},
        {copy + L".new", victims + L"copy-new.txt"},
        {record, victims + L"record.txt"},
        {record + L".new", victims + L"record-new.txt"},
    };
    for (const Planted& p : links) {
        ASSERT_TRUE(WriteBytes(p.victim, "the victim's"));
        if (!planted::PlantSymlink(p.link, p.victim)) GTEST_SKIP() << "no symbolic link can be planted here";
    }
    const char* probeUnix = std::getenv("HELAN_SELF_REMOVAL_PROBE");
    ASSERT_NE(probeUnix, nullptr) << "HELAN_SELF_REMOVAL_PROBE is not set";
    std::wstring program = L"Z:" + std::wstring(probeUnix, probeUnix + std::strlen(probeUnix));
    for (wchar_t& c : program) c = c == L'/' ? L'\\' : c;
    EXPECT_EQ(install::WriteCopyOfFile(program, copy), S_OK);
    install::InstallRecord written;
    written.scope = RecordScope::CurrentUser;
    written.installFolder = L"D:\\禾岚物流网\\";
    EXPECT_EQ(install::WriteRecordFile(folder, written), S_OK);
    for (const Planted& p : links) {
        SCOPED_TRACE(Narrow(p.link));
        EXPECT_EQ(ReadBytes(p.victim), "the victim's");
    }
    EXPECT_EQ(ReadBytes(copy), ReadBytes(program)) << "the copy is not the program";
    EXPECT_EQ(planted::LinkCount(copy), 1u);
    std::optional<install::InstallRecord> read = install::ReadRecordFile(folder);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == written);
}

}  // namespace
