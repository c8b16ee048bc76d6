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
// CustomActionData (set by the package's SetHelanInstall* actions):
//   <program>|<switches>|<install folder or nothing>
// The program and the switches never hold "|" (the package writes them);
// the folder is last and taken as it stands, "|" included: the program
// refuses it then, and says why.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <string>

namespace {

constexpr wchar_t kLogName[] = L"HelanSetup-msi.log";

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

// The program's log (UTF-8, with or without its byte-order mark) into the
// package's, line by line; then it goes: the package's log keeps it, and the
// folder it lay in is the package's to remove.
void CopyLog(MSIHANDLE install, const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        LogLine(install, L"没有日志 " + path + L"，错误 " + std::to_wstring(GetLastError()));
        return;
    }
    std::string bytes;
    char buffer[16384];
    DWORD read = 0;
    while (bytes.size() < (4u << 20) && ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    DeleteFileW(path.c_str());
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    std::wstring text(bytes.size(), L'\0');
    int length = bytes.empty() ? 0
                               : MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                     text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        LogLine(install, line);
        start = end + 1;
    }
}

UINT Fail(MSIHANDLE install, const std::wstring& why) {
    LogLine(install, why);
    return ERROR_INSTALL_FAILURE;
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall RunHelanSetup(MSIHANDLE install) {
    const std::wstring data = Property(install, L"CustomActionData");
    const size_t first = data.find(L'|');
    const size_t second = first == std::wstring::npos ? first : data.find(L'|', first + 1);
    if (second == std::wstring::npos) return Fail(install, L"CustomActionData 无效：" + data);
    const std::wstring program = data.substr(0, first);
    const std::wstring switches = data.substr(first + 1, second - first - 1);
    const std::wstring folder = data.substr(second + 1);
    const size_t slash = program.find_last_of(L'\\');
    if (slash == std::wstring::npos) return Fail(install, L"程序路径无效：" + program);
    const std::wstring log = program.substr(0, slash + 1) + kLogName;

    // /D= comes last and unquoted, as the program reads it.
    std::wstring commandLine = L"\"" + program + L"\" " + switches + L" \"/LOG=" + log + L"\"";
    if (!folder.empty()) commandLine += L" /D=" + folder;
    LogLine(install, L"运行 " + commandLine);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        nullptr, nullptr, &startup, &process))
        return Fail(install, L"无法启动 " + program + L"，错误 " + std::to_wstring(GetLastError()));
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = ERROR_INSTALL_FAILURE;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);

    CopyLog(install, log);
    LogLine(install, L"HelanSetup.exe 的退出代码：" + std::to_wstring(exitCode));
    // Only these results reach msiexec as they are; 87 (a folder the
    // program refuses), 1618 (another installation of ours runs) and the
    // rest are a failed installation, 1603, and the lines above say which.
    if (exitCode == ERROR_SUCCESS) return ERROR_SUCCESS;
    if (exitCode == ERROR_INSTALL_USEREXIT) return ERROR_INSTALL_USEREXIT;
    return ERROR_INSTALL_FAILURE;
}
