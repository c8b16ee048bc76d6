// The custom action of HelanSetup.msi. Windows Installer runs it deferred,
// as LocalSystem: it starts the HelanSetup.exe the package installed with
// the switches the package passes, copies that run's log into the package's
// log (msiexec /l*v), and turns the exit code into the action's result.
//
// An executable custom action would do without this DLL, but Windows
// Installer reads nothing of such a program but "failed", and its log would
// only name the command line: whoever reads the log of a refused
// INSTALLFOLDER wants the reason HelanSetup.exe gives, and a deployment tool
// wants 1602 when the removal was cancelled, as the program itself says.
//
// Three entry points:
//   ChooseHelanFolder  immediate, before the installation: a repair, a
//                      change or an upgrade installs where the first
//                      installation did, whatever INSTALLFOLDER says;
//   RunHelanSetup      deferred: the installation, or the removal;
//   UndoHelanSetup     rollback: the installation's removal, when the
//                      package fails after the program installed.
//
// CustomActionData (set by the package's Set* actions):
//   <program>|<switches>|<install folder or nothing>
// The program and the switches never hold "|" (the package writes them);
// the folder is last and taken as it stands, "|" included: the program
// refuses it then, and says why.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kLogName[] = L"HelanSetup-msi.log";
// What the program keeps of an installation for every user (listing/
// uninstall_entry.h, listing/installer_copy.h, product/product.h), and the
// value with which its removal says that it runs and removes the package
// itself (listing/installer_package.h).
constexpr wchar_t kEntryKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\HelanSetup";
constexpr wchar_t kRemovalRunValue[] = L"HelanRemovalRun";
constexpr wchar_t kCopyFolder[] = L"\\禾岚物流网\\Uninstall\\AllUsers\\";
constexpr wchar_t kQuickFolder[] = L"\\禾岚物流网\\";
constexpr wchar_t kRecordFile[] = L"HelanSetup-record.txt";
constexpr wchar_t kProgramFile[] = L"HelanSetup.exe";
// The remembered folder's value: "D=" and the folder ("" for the quick installation).
constexpr wchar_t kRememberedPrefix[] = L"D=";

std::wstring Property(MSIHANDLE install, const wchar_t* name) {
    DWORD size = 0;
    wchar_t empty[1] = {};
    if (MsiGetPropertyW(install, name, empty, &size) != ERROR_MORE_DATA) return std::wstring();
    std::wstring value(size + 1, L'\0');
    size = static_cast<DWORD>(value.size());
    if (MsiGetPropertyW(install, name, value.data(), &size) != ERROR_SUCCESS) return std::wstring();
    value.resize(size);
    return value;
}

// One line in the package's log. Windows Installer formats the text, in
// which "[" and "{" have a meaning: each of [ ] { } goes in as its escape.
void LogLine(MSIHANDLE install, const std::wstring& line) {
    std::wstring text = L"HelanSetup: ";
    for (wchar_t c : line) {
        if (c == L'[' || c == L']' || c == L'{' || c == L'}') text += std::wstring(L"[\\") + c + L"]";
        else text += c;
    }
    MSIHANDLE record = MsiCreateRecord(0);
    if (!record) return;
    MsiRecordSetStringW(record, 0, text.c_str());
    MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
    MsiCloseHandle(record);
}

// A log of the program's (UTF-8, with or without its byte-order mark) as
// lines; nothing when it cannot be opened.
std::optional<std::vector<std::wstring>> ReadLog(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[16384];
    DWORD read = 0;
    while (bytes.size() < (4u << 20) && ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    std::wstring text(bytes.size(), L'\0');
    int length = bytes.empty() ? 0
                               : MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                     text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Where the program writes its log when it takes no /LOG= (win/log.cpp):
// as LocalSystem the Windows folder's Logs, else the temporary folder.
std::wstring DefaultLogPath() {
    bool system = false;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        alignas(TOKEN_USER) BYTE buffer[256];
        DWORD size = 0;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size))
            system = IsWellKnownSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, WinLocalSystemSid) != FALSE;
        CloseHandle(token);
    }
    wchar_t folder[MAX_PATH];
    if (system) {
        const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return std::wstring();
        return std::wstring(folder, length) + L"\\Logs\\HelanSetup.log";
    }
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    return std::wstring(folder, length) + L"HelanSetup.log";
}

// The program's log into the package's, line by line; then it goes: the
// package's log keeps it, and the folder it lay in is the package's to
// remove. A command line the program refused writes no /LOG= file: its
// reason is in the default log, from the run's first line (the one before
// the line that names this run's log) on.
void CopyLog(MSIHANDLE install, const std::wstring& path) {
    if (std::optional<std::vector<std::wstring>> lines = ReadLog(path)) {
        DeleteFileW(path.c_str());
        for (const std::wstring& line : *lines) LogLine(install, line);
        return;
    }
    LogLine(install, L"没有日志 " + path + L"，错误 " + std::to_wstring(GetLastError()));
    const std::wstring fallback = DefaultLogPath();
    std::optional<std::vector<std::wstring>> lines = fallback.empty() ? std::nullopt : ReadLog(fallback);
    if (!lines) return;
    const std::wstring named = L"\"/LOG=" + path + L"\"";
    size_t first = lines->size();
    for (size_t i = lines->size(); i-- > 0;)
        if ((*lines)[i].find(named) != std::wstring::npos) {
            first = i > 0 ? i - 1 : i;
            break;
        }
    if (first == lines->size()) return;
    LogLine(install, L"HelanSetup.exe 的默认日志 " + fallback + L" 中的这次运行：");
    for (size_t i = first; i < lines->size(); ++i) LogLine(install, (*lines)[i]);
}

UINT Fail(MSIHANDLE install, const std::wstring& why) {
    LogLine(install, why);
    return ERROR_INSTALL_FAILURE;
}

std::wstring WindowsFolder() {
    wchar_t windows[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(windows, length) : std::wstring();
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A text value of the every-user entry (the 64-bit view, where the program
// writes it); nothing when the entry or the value is missing.
std::optional<std::wstring> EntryText(const wchar_t* name, bool* entryExists) {
    HKEY key = nullptr;
    *entryExists = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEntryKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS;
    if (!*entryExists) return std::nullopt;
    wchar_t value[1024] = {};
    DWORD type = 0, size = sizeof value - sizeof(wchar_t);
    const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
    return std::wstring(value, size / sizeof(wchar_t)).c_str();
}

// Whether "<process id>:<creation time>" names a process that runs now.
bool NamesRunningProcess(const std::wstring& mark) {
    const size_t colon = mark.find(L':');
    if (colon == std::wstring::npos || colon == 0 || colon + 1 == mark.size()) return false;
    wchar_t* end = nullptr;
    const unsigned long id = wcstoul(mark.c_str(), &end, 10);
    if (end != mark.c_str() + colon) return false;
    const unsigned long long created = wcstoull(mark.c_str() + colon + 1, &end, 10);
    if (*end != L'\0') return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return false;
    FILETIME creation, exit, kernel, user;
    DWORD code = 0;
    const bool same = GetProcessTimes(process, &creation, &exit, &kernel, &user) &&
                      ((static_cast<unsigned long long>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime) == created &&
                      GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return same;
}

// Runs `program` with `switches` (and /D=folder last), copies its log into
// the package's, and gives its exit code; nothing when it did not start.
std::optional<DWORD> RunProgram(MSIHANDLE install, const std::wstring& program, const std::wstring& switches,
                                const std::wstring& folder, const std::wstring& logFolder) {
    // The package's folder holds the log; made for it when it has gone (the
    // program's copy removes a package whose file was deleted), and removed
    // again.
    const bool madeFolder = CreateDirectoryW(logFolder.c_str(), nullptr) != 0;
    const std::wstring log = logFolder + kLogName;
    // /D= comes last and unquoted, as the program reads it.
    std::wstring commandLine = L"\"" + program + L"\" " + switches + L" \"/LOG=" + log + L"\"";
    if (!folder.empty()) commandLine += L" /D=" + folder;
    LogLine(install, L"运行 " + commandLine);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        nullptr, nullptr, &startup, &process)) {
        LogLine(install, L"无法启动 " + program + L"，错误 " + std::to_wstring(GetLastError()));
        if (madeFolder) RemoveDirectoryW(logFolder.c_str());
        return std::nullopt;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = ERROR_INSTALL_FAILURE;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    CopyLog(install, log);
    if (madeFolder) RemoveDirectoryW(logFolder.c_str());
    LogLine(install, L"HelanSetup.exe 的退出代码：" + std::to_wstring(exitCode));
    return exitCode;
}

// Only these results reach msiexec as they are; 87 (a folder the program
// refuses), 1618 (another installation of ours runs) and the rest are a
// failure, 1603, and the lines before say which.
UINT ResultOf(DWORD exitCode) {
    if (exitCode == ERROR_SUCCESS) return ERROR_SUCCESS;
    if (exitCode == ERROR_INSTALL_USEREXIT) return ERROR_INSTALL_USEREXIT;
    return ERROR_INSTALL_FAILURE;
}

struct ActionData {
    std::wstring program, switches, folder, programFolder;
};

std::optional<ActionData> ReadActionData(MSIHANDLE install) {
    const std::wstring data = Property(install, L"CustomActionData");
    const size_t first = data.find(L'|');
    const size_t second = first == std::wstring::npos ? first : data.find(L'|', first + 1);
    if (second == std::wstring::npos) {
        LogLine(install, L"CustomActionData 无效：" + data);
        return std::nullopt;
    }
    ActionData action{data.substr(0, first), data.substr(first + 1, second - first - 1), data.substr(second + 1), {}};
    const size_t slash = action.program.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        LogLine(install, L"程序路径无效：" + action.program);
        return std::nullopt;
    }
    action.programFolder = action.program.substr(0, slash + 1);
    return action;
}

// Whether the program's installation for every user is there (its entry or
// its record), and which program removes it: the package's file, else the
// program's copy that Apps & features starts. Nothing when none is there
// (the log says which).
enum class Installation { Gone, NoProgram, There };

Installation FindInstallation(MSIHANDLE install, const ActionData& action, std::wstring* program, bool* entry) {
    const std::wstring windows = WindowsFolder();
    const std::wstring copyFolder = windows.empty() ? std::wstring() : windows + kCopyFolder;
    EntryText(L"UninstallString", entry);
    const bool record = !copyFolder.empty() && IsFile(copyFolder + kRecordFile);
    if (!*entry && !record) {
        LogLine(install, L"没有为所有用户的安装（没有“应用和功能”的条目，也没有安装记录）：不运行 HelanSetup.exe");
        return Installation::Gone;
    }
    LogLine(install, std::wstring(L"为所有用户的安装还在（条目：") + (*entry ? L"有" : L"无") + L"，记录：" +
                         (record ? L"有" : L"无") + L"）");
    *program = action.program;
    if (IsFile(*program)) return Installation::There;
    // The program's copy is put back in its place (run where it is, the copy
    // would remove in two phases, the second of which goes on writing the
    // log after this action has read it); Windows Installer then removes it
    // as the package's file.
    const std::wstring copy = copyFolder + kProgramFile;
    if (copyFolder.empty() || !IsFile(copy)) {
        LogLine(install, L"安装包的程序文件不在：" + *program + L"，卸载程序副本也不在：" + copy);
        return Installation::NoProgram;
    }
    CreateDirectoryW(action.programFolder.c_str(), nullptr);
    if (CopyFileW(copy.c_str(), program->c_str(), TRUE)) {
        LogLine(install, L"安装包的程序文件不在：" + *program + L"，用卸载程序副本 " + copy + L" 代替");
        return Installation::There;
    }
    LogLine(install, L"安装包的程序文件不在：" + *program + L"，无法复制卸载程序副本（错误 " +
                         std::to_wstring(GetLastError()) + L"），直接运行它");
    *program = copy;
    return Installation::There;
}

// The package's removal, from what is installed: the program's removal runs
// while its installation for every user is there, unless the program's own
// removal runs and removes this package (it marked the entry with its
// process, which still runs). No property decides it.
UINT RunRemoval(MSIHANDLE install, const ActionData& action) {
    bool entry = false;
    if (const std::optional<std::wstring> mark = EntryText(kRemovalRunValue, &entry); mark && NamesRunningProcess(*mark)) {
        LogLine(install, L"HelanSetup.exe 的删除正在运行（进程 " + *mark + L"），由它删除安装；这里只删除安装包");
        return ERROR_SUCCESS;
    }
    std::wstring program;
    switch (FindInstallation(install, action, &program, &entry)) {
        case Installation::Gone: return ERROR_SUCCESS;
        case Installation::NoProgram: return Fail(install, L"无法删除安装：修复安装包（它放回程序文件）后再删除");
        case Installation::There: break;
    }
    const std::optional<DWORD> exitCode = RunProgram(install, program, action.switches, action.folder, action.programFolder);
    return exitCode ? ResultOf(*exitCode) : ERROR_INSTALL_FAILURE;
}

// The folder the program's entry says the installation is in, as the
// package passes it: "" for the quick installation's folder.
std::optional<std::wstring> EntryFolder() {
    bool entry = false;
    std::optional<std::wstring> location = EntryText(L"InstallLocation", &entry);
    if (!location || location->empty()) return std::nullopt;
    const std::wstring windows = WindowsFolder();
    if (!windows.empty() && CompareStringOrdinal(location->c_str(), -1, (windows + kQuickFolder).c_str(), -1, TRUE) == CSTR_EQUAL)
        return std::wstring();
    return location;
}

}  // namespace

// Immediate, before anything is written: the folder of this run. A first
// installation takes INSTALLFOLDER as given (the program judges it). A
// repair, a change and an upgrade take the folder that the installed
// package remembers (HELANREMEMBERED, read by AppSearch), else the one the
// program's entry names, else the quick installation's: a folder given to
// them is ignored, and the log says so.
extern "C" __declspec(dllexport) UINT __stdcall ChooseHelanFolder(MSIHANDLE install) {
    const std::wstring given = Property(install, L"INSTALLFOLDER");
    const bool installed = !Property(install, L"Installed").empty();
    const bool upgrade = !Property(install, L"HELANOLDERFOUND").empty();
    if (!installed && !upgrade) {
        LogLine(install, L"首次安装，安装目录：" + (given.empty() ? std::wstring(L"（快速安装）") : given));
        return ERROR_SUCCESS;
    }
    const std::wstring remembered = Property(install, L"HELANREMEMBERED");
    std::wstring folder;
    if (remembered.compare(0, 2, kRememberedPrefix) == 0) {
        folder = remembered.substr(2);
        LogLine(install, L"安装包记住的安装目录：" + (folder.empty() ? std::wstring(L"（快速安装）") : folder));
    } else if (std::optional<std::wstring> fromEntry = EntryFolder()) {
        folder = *fromEntry;
        LogLine(install, L"安装包没有记住安装目录，沿用“应用和功能”条目的：" +
                             (folder.empty() ? std::wstring(L"（快速安装）") : folder));
    } else {
        LogLine(install, L"安装包没有记住安装目录，也没有条目：快速安装");
    }
    if (!given.empty() && given != folder)
        LogLine(install, std::wstring(installed ? L"修复或更改" : L"升级") + L"时不采用 INSTALLFOLDER=" + given +
                             L"：安装留在原来的目录");
    if (MsiSetPropertyW(install, L"INSTALLFOLDER", folder.c_str()) != ERROR_SUCCESS)
        return Fail(install, L"无法设置 INSTALLFOLDER");
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall RunHelanSetup(MSIHANDLE install) {
    const std::optional<ActionData> action = ReadActionData(install);
    if (!action) return ERROR_INSTALL_FAILURE;
    if (action->switches.find(L"/UNINSTALL") != std::wstring::npos) return RunRemoval(install, *action);
    const std::optional<DWORD> exitCode =
        RunProgram(install, action->program, action->switches, action->folder, action->programFolder);
    return exitCode ? ResultOf(*exitCode) : ERROR_INSTALL_FAILURE;
}

// Rollback: the package failed after the program had installed; its
// installation goes again. What fails here is in the log, and changes
// nothing of the rollback.
extern "C" __declspec(dllexport) UINT __stdcall UndoHelanSetup(MSIHANDLE install) {
    const std::optional<ActionData> action = ReadActionData(install);
    if (!action) return ERROR_SUCCESS;
    LogLine(install, L"安装包未能完成，撤销 HelanSetup.exe 的安装");
    std::wstring program;
    bool entry = false;
    if (FindInstallation(install, *action, &program, &entry) == Installation::There)
        RunProgram(install, program, action->switches, action->folder, action->programFolder);
    return ERROR_SUCCESS;
}
