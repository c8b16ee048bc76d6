#include "setup/shortcut.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <utility>

#include "win/file_identity.h"
#include "win/file_kind.h"
#include "win/handles.h"
#include "win/shell_library.h"
#include "setup/folder_rules.h"
#include "product/paths.h"
#include "setup/path_rules.h"
#include "text/text.h"
#include "win/log.h"
#include "win/safe_file.h"
#include "win/shortcut_file.h"
#include "win/file_names.h"
#include "win/path_parts.h"

namespace {

using handles::ComPtr;

constexpr DWORD kReadBackSize = 32768;

// Logs a step of the writer that failed; false, for `return Failed(...)`.
bool Failed(std::wstring_view step, const std::wstring& result) {
    win::Log(text::Concat(L"  快捷方式：", step, L"失败，", result));
    return false;
}

// Without the "\\?\" prefix, a path holds fewer than MAX_PATH units. Some
// functions take a longer one under Wine while others refuse it, so a
// longer one is refused here.
bool FitsPath(const std::wstring& path) { return path.size() < MAX_PATH; }

// The path as the system completes it, or "" when it cannot.
std::wstring FullPath(const std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, buffer.data(), nullptr);
    if (length >= MAX_PATH) {
        buffer.assign(length, L'\0');
        length = GetFullPathNameW(path.c_str(), length, buffer.data(), nullptr);
        if (length >= buffer.size()) return {};
    }
    buffer.resize(length);
    return buffer;
}

// A final separator is no part of the name the item list resolves to
// ("C:\Tools\" reads back as "C:\Tools"); a drive root keeps its own.
// The shell keeps a target in a form of its own: separators merged, no
// final separator, and on Windows the real case and the long names of what
// exists.
bool SameTarget(const std::wstring& stored, const std::wstring& target) {
    if (win::SameName(stored, target)) return true;
    std::wstring fullStored = paths::WithoutFinalBackslash(FullPath(stored));
    std::wstring fullTarget = paths::WithoutFinalBackslash(FullPath(target));
    if (fullStored.empty() || fullTarget.empty()) return false;
    if (win::SameName(fullStored, fullTarget)) return true;
    std::wstring longStored = win::LongNamesOf(fullStored).value_or(L""),
                 longTarget = win::LongNamesOf(fullTarget).value_or(L"");
    return !longStored.empty() && win::SameName(longStored, longTarget);
}

// The target as the shell resolves it: through the item list, which holds
// the exact name. (The link's own path field may hold only an ANSI copy,
// with "?" for what the code page cannot spell.) A link whose target makes
// no item list (Wine makes none for a path with an empty name, "C:\a\\b")
// has only its path field.
std::wstring TargetOf(IShellLinkW* link) {
    PIDLIST_ABSOLUTE item = nullptr;
    if (SUCCEEDED(link->GetIDList(&item)) && item) {
        handles::UniqueCoTaskMem owner(item);
        wchar_t path[MAX_PATH] = {};
        if (shell::SHGetPathFromIDListW(item, path) && path[0]) return path;
    }
    std::wstring buffer(kReadBackSize, L'\0');
    if (FAILED(link->GetPath(buffer.data(), kReadBackSize, nullptr, SLGP_RAWPATH))) return {};
    return buffer.c_str();
}

// Whether `link` starts `target` with exactly `arguments` in exactly
// `workingDirectory`, as the shell reads it back.
bool LinkReadsBackAs(IShellLinkW* link, const std::wstring& target, const std::wstring& arguments,
                     const std::wstring& workingDirectory) {
    const std::wstring stored = TargetOf(link);
    if (stored.empty() || !SameTarget(stored, target)) return false;
    std::wstring buffer(kReadBackSize, L'\0');
    if (FAILED(link->GetArguments(buffer.data(), kReadBackSize)) || buffer.c_str() != arguments) return false;
    buffer.assign(kReadBackSize, L'\0');
    return SUCCEEDED(link->GetWorkingDirectory(buffer.data(), kReadBackSize)) && buffer.c_str() == workingDirectory;
}

// The same for the shortcut file at `path`, read through the shell's own
// reader (reading follows nothing anyone could turn into a write).
bool ReadsBackAs(const std::wstring& path, const std::wstring& target, const std::wstring& arguments,
                 const std::wstring& workingDirectory) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())))
        return false;
    ComPtr<IPersistFile> file;
    if (FAILED(link.As(&file)) || FAILED(file->Load(path.c_str(), STGM_READ))) return false;
    return LinkReadsBackAs(link.get(), target, arguments, workingDirectory);
}

// "path,index" as the shell splits an icon location; a location without an
// index names the file's first icon.
void SplitIconLocation(const std::wstring& location, std::wstring* path, int* index) {
    *path = location;
    *index = 0;
    const size_t comma = location.rfind(L',');
    if (comma == std::wstring::npos || comma + 1 == location.size()) return;
    size_t at = comma + 1;
    const bool negative = location[at] == L'-';
    if (negative) ++at;
    if (at == location.size() || location.size() - at > 9) return;
    int value = 0;
    for (size_t i = at; i < location.size(); ++i) {
        if (location[i] < L'0' || location[i] > L'9') return;
        value = value * 10 + (location[i] - L'0');
    }
    *path = location.substr(0, comma);
    *index = negative ? -value : value;
}

// Logs a property the shortcut object refused; the shortcut is written
// without it (what it must do is read back below).
void SetOrLog(const wchar_t* property, HRESULT hr) {
    if (FAILED(hr)) Failed(text::Concat(L"写入属性 ", property, L" "), win::HexResult(hr));
}

}  // namespace

bool CreateShortcutIn(const std::wstring& folder, std::wstring& name, const std::wstring& target,
                      std::optional<std::wstring> arguments, std::optional<std::wstring> icon,
                      std::optional<int> windowStyle, std::optional<std::wstring> description,
                      std::optional<WORD> hotkey) {
    return CreateShortcutInWith(kShellLinkClass, folder, name, target, std::move(arguments), std::move(icon),
                                windowStyle, std::move(description), hotkey);
}

namespace {

// The shortcut object with every field set; null (logged) when the object
// cannot be made or refuses the target.
ComPtr<IShellLinkW> MakeLink(const CLSID& linkClass, const std::wstring& target, const std::wstring& arguments,
                             const std::wstring& workingDirectory, const std::wstring& iconLocation, int windowStyle,
                             const std::wstring& description, std::optional<WORD> hotkey) {
    ComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(linkClass, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void());
    if (FAILED(hr)) {
        Failed(L"创建快捷方式对象 ", win::HexResult(hr));
        return {};
    }
    if (FAILED(hr = link->SetPath(target.c_str()))) {
        Failed(L"写入目标 ", win::HexResult(hr));
        return {};
    }
    std::wstring iconPath;
    int iconIndex = 0;
    SplitIconLocation(iconLocation, &iconPath, &iconIndex);
    SetOrLog(L"WorkingDirectory", link->SetWorkingDirectory(workingDirectory.c_str()));
    SetOrLog(L"IconLocation", link->SetIconLocation(iconPath.c_str(), iconIndex));
    SetOrLog(L"WindowStyle", link->SetShowCmd(windowStyle));
    SetOrLog(L"Description", link->SetDescription(description.c_str()));
    SetOrLog(L"Arguments", link->SetArguments(arguments.c_str()));
    if (hotkey) SetOrLog(L"Hotkey", link->SetHotkey(*hotkey));
    return link;
}

}  // namespace

bool CreateShortcutInWith(const CLSID& linkClass, const std::wstring& folder, std::wstring& name,
                          const std::wstring& target, std::optional<std::wstring> arguments,
                          std::optional<std::wstring> icon, std::optional<int> windowStyle,
                          std::optional<std::wstring> description, std::optional<WORD> hotkey) {
    // The shortcut always lands in the folder: a name with a folder gives
    // only its file title, without extension.
    if (name.find(L'\\') != std::wstring::npos) name = win::FileTitle(name);
    const std::wstring home = win::WithFinalBackslash(folder);
    name = ShortcutPathFor(home, name);
    // A relative folder would put the shortcut wherever the current folder is.
    if (!paths::IsAbsolutePath(home)) return false;

    std::optional<std::wstring> workingDirectory = WorkingDirectoryFor(target);
    if (!workingDirectory) return Failed(L"目标", L"“" + target + L"”不含文件夹");
    // A folder in the way is the user's: it is never replaced by a shortcut.
    if (!FitsPath(name)) return Failed(L"路径", L"超过 MAX_PATH");
    if (win::IsFolder(name)) return Failed(L"路径", L"该名称已被文件夹占用");

    const std::wstring argumentText = arguments.value_or(std::wstring());
    ComPtr<IShellLinkW> link =
        MakeLink(linkClass, target, argumentText, *workingDirectory, IconLocationFor(icon, target, win::FileExtension(target)),
                 windowStyle.value_or(0), description.value_or(std::wstring()), hotkey);
    if (!link) return false;
    // Saved into memory and read back from there before a byte reaches the
    // disk; then written through the checked writer, whose temporary file
    // takes the shortcut's place in one step: until then the user keeps the
    // shortcut that stood there, whatever fails or whoever holds it open.
    std::string bytes;
    if (HRESULT hr = win::SaveToBytes(link.get(), &bytes); FAILED(hr)) return Failed(L"保存 ", win::HexResult(hr));
    ComPtr<IShellLinkW> reread;
    if (FAILED(win::LoadShortcutFromBytes(bytes, &reread)) ||
        !LinkReadsBackAs(reread.get(), target, argumentText, *workingDirectory))
        return Failed(L"读回", L"目标、参数或工作目录与写入的不同");
    const win::FileResult result = win::WriteWholeFile(name, bytes.data(), bytes.size());
    if (!result) return Failed(L"写入文件", win::DescribeFileResult(result) + L"（旧文件保持不变）");
    if (!win::IsRegularFile(name) || !ReadsBackAs(name, target, argumentText, *workingDirectory))
        return Failed(L"替换后读回", L"内容不对");
    return true;
}
