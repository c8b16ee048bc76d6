#include "removal/self_removal.h"

#include <sddl.h>

#include <cstdint>
#include <vector>

#include "listing/installer_copy.h"
#include "product/paths.h"
#include "product/product.h"
#include "win/file_identity.h"
#include "text/text.h"
#include "win/proc_address.h"
#include "win/safe_file.h"

namespace install {
namespace {

constexpr int kFolderAttempts = 16;
// SYSTEM and Administrators, nobody else, and nothing inherited from %TEMP%.
constexpr wchar_t kPrivateFolder[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// The Windows folder's Temp, not the user's %TEMP%: there the user (whose
// unelevated programs run as he does) could rename our folder away and put
// his own in its place; here he may add things, but take nothing away.
std::wstring TempFolder() {
    wchar_t windows[MAX_PATH];
    UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(windows, length) + L"\\Temp\\" : std::wstring();
}

// A new folder of our own under the Windows folder's Temp, ending in "\",
// that only administrators can change; a name someone made first is passed
// over.
std::wstring MakePrivateFolder() {
    const std::wstring temp = TempFolder();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (temp.empty() ||
        !ConvertStringSecurityDescriptorToSecurityDescriptorW(kPrivateFolder, SDDL_REVISION_1, &descriptor, nullptr))
        return {};
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    std::wstring made;
    for (int attempt = 0; attempt < kFolderAttempts && made.empty(); ++attempt) {
        std::wstring folder = temp + product::kTemporaryCopyPrefix + text::FromInt(GetCurrentProcessId()) + L"-" +
                              text::FromInt(GetTickCount() + static_cast<DWORD>(attempt)) + L"\\";
        if (CreateDirectoryW(folder.c_str(), &attributes)) made = folder;
        else if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    LocalFree(descriptor);
    if (!made.empty() && CheckAdminOnly(made).judgement.verdict != TrustVerdict::AdminOnly) {
        RemoveDirectoryW(made.c_str());
        made.clear();
    }
    return made;
}

std::wstring HandleText(HANDLE handle) { return text::FromInt(static_cast<long long>(reinterpret_cast<std::uintptr_t>(handle))); }

// Starts `program` with `line`, passing on exactly `inherited`.
bool Start(const std::wstring& program, std::wstring line, const std::wstring& folder, HANDLE* inherited,
           size_t count, PROCESS_INFORMATION* process) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<BYTE> list(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    DWORD flags = 0;
    // Where the list cannot be had, the two handles are still the only
    // inheritable ones the program makes.
    if (size && InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
        if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                      count * sizeof(HANDLE), nullptr, nullptr)) {
            startup.lpAttributeList = attributes;
            flags = EXTENDED_STARTUPINFO_PRESENT;
        }
    }
    BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                  folder.c_str(), &startup.StartupInfo, process);
    if (size && startup.lpAttributeList) DeleteProcThreadAttributeList(attributes);
    return started != FALSE;
}

bool ParseNumber(std::wstring_view text, std::uint64_t* value) {
    if (text.empty() || text.size() > 19) return false;
    *value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        *value = *value * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    return true;
}

}  // namespace

std::optional<DWORD> RunRemovalFromTemporaryCopy(const std::wstring& switches) {
    const std::wstring folder = MakePrivateFolder();
    if (folder.empty()) return std::nullopt;
    const std::wstring program = folder + product::kInstallerCopy;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    handles::UniqueHandle readEnd, writeEnd, self;
    PROCESS_INFORMATION process{};
    // Held open without delete sharing until the second phase runs: the
    // file that starts is the one written.
    handles::UniqueFile held;
    bool started = SUCCEEDED(WriteCopyOfFile(RunningProgram(), program));
    // Goes at the next start of Windows from the moment it exists, however
    // the second phase ends (killed while it asks, say); it schedules the
    // same again when it ends itself.
    if (started) started = win::ScheduleDeletionAtReboot(program) && win::ScheduleDeletionAtReboot(folder);
    if (started) {
        held.reset(CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        started = held && CreatePipe(readEnd.put(), writeEnd.put(), &inherit, sizeof(DWORD)) &&
                  SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0) &&
                  DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), self.put(),
                                  SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0);
    }
    if (started) {
        HANDLE inherited[] = {self.get(), writeEnd.get()};
        const std::wstring line = L"\"" + program + L"\" " + kSecondPhaseSwitch +
                                  text::FromInt(GetCurrentProcessId()) + L"," + HandleText(self.get()) + L"," +
                                  HandleText(writeEnd.get()) + (switches.empty() ? L"" : L" " + switches);
        started = Start(program, line, folder, inherited, ARRAYSIZE(inherited), &process);
    }
    held.reset();
    if (!started) {
        DeleteFileW(program.c_str());
        RemoveDirectoryW(folder.c_str());
        return std::nullopt;
    }
    handles::UniqueHandle child(process.hProcess), thread(process.hThread);
    // Only the second phase holds the pipe's writing end now: when it ends
    // without a report, the read below ends too.
    writeEnd.reset();
    self.reset();
    DWORD exitCode = 0, read = 0;
    if (ReadFile(readEnd.get(), &exitCode, sizeof exitCode, &read, nullptr) && read == sizeof exitCode) return exitCode;
    return ERROR_INSTALL_FAILURE;
}

namespace {

struct SwitchHandles {
    DWORD id;
    HANDLE process;
    HANDLE pipe;
};

// The handles the switch's value names, once each is what the first phase
// gives: its process (by its ID too) and a pipe. Nothing is taken or closed.
std::optional<SwitchHandles> ParseSwitchValue(std::wstring_view value) {
    const size_t first = value.find(L','), second = value.find(L',', first + 1);
    if (first == std::wstring_view::npos || second == std::wstring_view::npos) return std::nullopt;
    std::uint64_t id = 0, process = 0, pipe = 0;
    if (!ParseNumber(value.substr(0, first), &id) || !ParseNumber(value.substr(first + 1, second - first - 1), &process) ||
        !ParseNumber(value.substr(second + 1), &pipe) || id == 0 || id > 0xFFFFFFFFu || id == GetCurrentProcessId())
        return std::nullopt;
    HANDLE processHandle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(process));
    HANDLE pipeHandle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(pipe));
    if (!process || !pipe || GetProcessId(processHandle) != id || GetFileType(pipeHandle) != FILE_TYPE_PIPE)
        return std::nullopt;
    return SwitchHandles{static_cast<DWORD>(id), processHandle, pipeHandle};
}

// The process that started this one, as the system recorded it.
DWORD ParentProcessId() {
    using QueryFn = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
    static const auto query = ProcAddress<QueryFn>(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess");
    struct BasicInformation {
        LONG exitStatus;
        PVOID peb;
        ULONG_PTR affinity;
        LONG basePriority;
        ULONG_PTR uniqueProcessId;
        ULONG_PTR inheritedFromUniqueProcessId;
    } info{};
    if (!query || query(GetCurrentProcess(), 0 /* ProcessBasicInformation */, &info, sizeof info, nullptr) != 0)
        return 0;
    return static_cast<DWORD>(info.inheritedFromUniqueProcessId);
}

std::wstring ImageOf(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) return {};
    path.resize(length);
    return path;
}

// This program runs from "<Windows>\Temp\HelanSetup-<n>\", a temporary
// copy's folder (the same folder by identity, however it is spelled).
bool RunsFromTemporaryCopy() {
    const std::wstring self = RunningProgram();
    const std::wstring folder = paths::WithoutFinalBackslash(std::wstring(paths::FolderOf(self)));
    const std::wstring_view name = paths::NameOf(folder);
    if (self.empty() || name.substr(0, std::wstring_view(product::kTemporaryCopyPrefix).size()) != product::kTemporaryCopyPrefix)
        return false;
    std::optional<win::FileId> parent = win::LocalFileIdOf(std::wstring(paths::FolderOf(folder)));
    std::optional<win::FileId> temp = win::LocalFileIdOf(TempFolder());
    return parent && temp && *parent == *temp;
}

}  // namespace

std::optional<FirstPhase> FirstPhase::FromSwitchValue(std::wstring_view value) {
    std::optional<SwitchHandles> handles = ParseSwitchValue(value);
    if (!handles) return std::nullopt;
    return FirstPhase(handles->process, handles->pipe);
}

bool FirstPhase::IsGenuine(std::wstring_view value, const std::vector<std::wstring>& installedCopies) {
    std::optional<SwitchHandles> handles = ParseSwitchValue(value);
    if (!handles || ParentProcessId() != handles->id || !RunsFromTemporaryCopy()) return false;
    const std::wstring image = ImageOf(handles->process);
    for (const std::wstring& copy : installedCopies)
        if (!image.empty() && !copy.empty() && paths::SamePathText(image, copy)) return true;
    return false;
}

bool FirstPhase::Report(DWORD exitCode) {
    if (!pipe_) return false;
    DWORD written = 0;
    bool reported = WriteFile(pipe_.get(), &exitCode, sizeof exitCode, &written, nullptr) && written == sizeof exitCode;
    pipe_.reset();
    return reported;
}

bool FirstPhase::WaitUntilEnded(DWORD milliseconds) {
    return WaitForSingleObject(process_.get(), milliseconds) == WAIT_OBJECT_0;
}

bool ScheduleOwnDeletion() {
    if (!RunsFromTemporaryCopy()) return false;
    const std::wstring self = RunningProgram();
    const std::wstring folder = paths::WithoutFinalBackslash(std::wstring(paths::FolderOf(self)));
    return win::ScheduleDeletionAtReboot(self) && win::ScheduleDeletionAtReboot(folder);
}

}  // namespace install
