#include "install/shortcut.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <utility>

#include "win/file_kind.h"
#include "win/handles.h"
#include "win/shell_library.h"
#include "install/automation.h"
#include "install/folder_rules.h"
#include "install/path_rules.h"
#include "install/special_folders.h"
#include "text/text.h"
#include "win/log.h"

namespace {

using handles::ComPtr;
using handles::UniqueVariant;

constexpr wchar_t kTemporaryPrefix[] = L"~HelanSetup-";
constexpr wchar_t kTemporarySuffix[] = L".lnk";  // the shell saves a shortcut only under such a name
constexpr int kTemporaryNameAttempts = 100;
constexpr DWORD kReadBackSize = 32768;

// Logs a step of the writer that failed; false, for `return Failed(...)`.
bool Failed(std::wstring_view step, const std::wstring& result) {
    win::Log(text::Concat(L"  快捷方式：", step, L"失败，", result));
    return false;
}

HRESULT Logged(const wchar_t* property, HRESULT hr) {
    if (FAILED(hr)) Failed(text::Concat(L"写入属性 ", property, L" "), win::HexResult(hr));
    return hr;
}

HRESULT PutText(IDispatch* object, const wchar_t* property, std::wstring_view value) {
    UniqueVariant v;
    automation::SetText(v, value);
    return Logged(property, automation::PutProperty(object, property, *v));
}

HRESULT PutInt(IDispatch* object, const wchar_t* property, int value) {
    UniqueVariant v;
    automation::SetInt(v, value);
    return Logged(property, automation::PutProperty(object, property, *v));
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

std::wstring LongPath(const std::wstring& path) {
    std::wstring buffer(kReadBackSize, L'\0');
    DWORD length = GetLongPathNameW(path.c_str(), buffer.data(), kReadBackSize);
    if (length == 0 || length >= kReadBackSize) return {};
    buffer.resize(length);
    return buffer;
}

// A final separator is no part of the name the item list resolves to
// ("C:\Tools\" reads back as "C:\Tools"); a drive root keeps its own.
std::wstring WithoutFinalSeparator(std::wstring path) {
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

// The shell keeps a target in a form of its own: separators merged, no
// final separator, and on Windows the real case and the long names of what
// exists.
bool SameTarget(const std::wstring& stored, const std::wstring& target) {
    if (win::SamePathText(stored, target)) return true;
    std::wstring fullStored = WithoutFinalSeparator(FullPath(stored));
    std::wstring fullTarget = WithoutFinalSeparator(FullPath(target));
    if (fullStored.empty() || fullTarget.empty()) return false;
    if (win::SamePathText(fullStored, fullTarget)) return true;
    std::wstring longStored = LongPath(fullStored), longTarget = LongPath(fullTarget);
    return !longStored.empty() && win::SamePathText(longStored, longTarget);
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

// Whether the shortcut file at `path` starts `target` with exactly
// `arguments` in exactly `workingDirectory`, as the shell reads it back.
bool ReadsBackAs(const std::wstring& path, const std::wstring& target, const std::wstring& arguments,
                 const std::wstring& workingDirectory) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())))
        return false;
    ComPtr<IPersistFile> file;
    if (FAILED(link.As(&file)) || FAILED(file->Load(path.c_str(), STGM_READ))) return false;
    const std::wstring stored = TargetOf(link.get());
    if (stored.empty() || !SameTarget(stored, target)) return false;
    std::wstring buffer(kReadBackSize, L'\0');
    if (FAILED(link->GetArguments(buffer.data(), kReadBackSize)) || buffer.c_str() != arguments) return false;
    buffer.assign(kReadBackSize, L'\0');
    return SUCCEEDED(link->GetWorkingDirectory(buffer.data(), kReadBackSize)) && buffer.c_str() == workingDirectory;
}

// A fresh, empty file beside the shortcut, under which the new shortcut is
// saved before it takes the shortcut's place; deleted again unless kept.
// Made with CREATE_NEW, so that no file of anyone else's is ever taken.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& folder) {
        const std::wstring process = text::FromInt(GetCurrentProcessId());
        for (int n = 1; n <= kTemporaryNameAttempts; ++n) {
            std::wstring path = text::Concat(folder, kTemporaryPrefix, process, L"-", text::FromInt(n), kTemporarySuffix);
            handles::UniqueFile file(
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file) {
                path_ = std::move(path);
                return;
            }
            // A name left behind by an earlier run is stepped over; anything
            // else (no such folder, no right to write there) ends the search.
            DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return;
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) DeleteFileW(path_.c_str());
    }
    explicit operator bool() const { return !path_.empty(); }
    const std::wstring& path() const { return path_; }
    // The file is no longer under this name (it was moved): nothing to delete.
    void Release() { path_.clear(); }

private:
    std::wstring path_;
};

}  // namespace

bool PathExists(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    return static_cast<bool>(handles::UniqueFind(FindFirstFileW(path.c_str(), &data)));
}

std::wstring FileTitle(const std::wstring& path, int keepExtension) {
    std::wstring fileName = shell::PathFindFileNameW(path.c_str());
    if (keepExtension) return fileName;
    return text::Left(fileName, text::Length(fileName) - text::Length(FileExtension(fileName)));
}

std::wstring FileExtension(const std::wstring& path) { return shell::PathFindExtensionW(path.c_str()); }

bool CreateShortcutIn(const std::wstring& folder, std::wstring& name, const std::wstring& target,
                      std::optional<std::wstring> arguments, std::optional<std::wstring> icon,
                      std::optional<int> windowStyle, std::optional<std::wstring> description,
                      std::optional<std::wstring> hotkey) {
    return CreateShortcutInWith(kWshShell, folder, name, target, std::move(arguments), std::move(icon), windowStyle,
                                std::move(description), std::move(hotkey));
}

bool CreateDesktopShortcut(std::wstring& name, const std::wstring& target, std::optional<std::wstring> arguments,
                           std::optional<std::wstring> icon, std::optional<int> windowStyle,
                           std::optional<std::wstring> description, std::optional<std::wstring> hotkey) {
    return CreateDesktopShortcutWith(kWshShell, name, target, std::move(arguments), std::move(icon), windowStyle,
                                     std::move(description), std::move(hotkey));
}

bool CreateDesktopShortcutWith(const ShellClass& shellClass, std::wstring& name, const std::wstring& target,
                               std::optional<std::wstring> arguments, std::optional<std::wstring> icon,
                               std::optional<int> windowStyle, std::optional<std::wstring> description,
                               std::optional<std::wstring> hotkey) {
    return CreateShortcutInWith(shellClass, GetSpecialFolder(), name, target, std::move(arguments), std::move(icon),
                                windowStyle, std::move(description), std::move(hotkey));
}

bool CreateShortcutInWith(const ShellClass& shellClass, const std::wstring& folder, std::wstring& name,
                          const std::wstring& target, std::optional<std::wstring> arguments,
                          std::optional<std::wstring> icon, std::optional<int> windowStyle,
                          std::optional<std::wstring> description, std::optional<std::wstring> hotkey) {
    // The shortcut always lands in the folder: a name with a folder gives
    // only its file title, without extension.
    if (name.find(L'\\') != std::wstring::npos) name = FileTitle(name);
    const std::wstring home = install::EndsWithBackslash(folder) ? folder : folder + L"\\";
    name = ShortcutPathFor(home, name);
    // A relative folder would put the shortcut wherever the current folder is.
    if (!install::IsAbsolutePath(home)) return false;

    std::optional<std::wstring> workingDirectory = WorkingDirectoryFor(target);
    if (!workingDirectory) return Failed(L"目标", L"“" + target + L"”不含文件夹");
    // A folder in the way is the user's: it is never replaced by a shortcut.
    if (!FitsPath(name)) return Failed(L"路径", L"超过 MAX_PATH");
    if (win::IsFolder(name)) return Failed(L"路径", L"该名称已被文件夹占用");

    // One slot: first the shell object, then the shortcut object in its place.
    ComPtr<IDispatch> slot;
    if (HRESULT hr = automation::CreateObject(shellClass.className, shellClass.libraryFile, &slot); FAILED(hr))
        return Failed(text::Concat(L"创建 ", shellClass.className, L" "), win::HexResult(hr));
    // The new shortcut is made in full beside the old one and takes its place
    // in one step: until then the user keeps the shortcut that stood there,
    // whatever fails or whoever holds it open.
    TemporaryFile temporary(home);
    if (!temporary) return Failed(L"创建临时文件", L"错误 " + win::LastErrorText());
    {
        UniqueVariant path;
        automation::SetText(path, temporary.path());
        slot = automation::CallForObject(slot.get(), L"CreateShortcut", path.get(), 1);
    }
    if (!slot) return Failed(L"CreateShortcut", L"没有得到快捷方式对象");
    if (FAILED(PutText(slot.get(), L"TargetPath", target))) return false;

    // Some shortcut objects refuse an icon without ",index" or an empty hot
    // key; such a property is left out. What the shortcut must do (start the
    // target with the arguments in its folder) is read back from the file
    // below.
    const std::wstring argumentText = arguments.value_or(std::wstring());
    PutText(slot.get(), L"WorkingDirectory", *workingDirectory);
    PutText(slot.get(), L"IconLocation", IconLocationFor(icon, target, FileExtension(target)));
    PutInt(slot.get(), L"WindowStyle", windowStyle.value_or(0));
    PutText(slot.get(), L"Description", description.value_or(std::wstring()));
    PutText(slot.get(), L"Arguments", argumentText);
    if (hotkey && !hotkey->empty()) {
        PutText(slot.get(), L"Hotkey", *hotkey);
    } else {
        // Some shortcut objects refuse an empty hot key, which is what a new
        // shortcut has anyway: not worth a line in the log.
        UniqueVariant none;
        automation::SetText(none, L"");
        automation::PutProperty(slot.get(), L"Hotkey", *none);
    }

    if (HRESULT hr = automation::Call(slot.get(), L"Save", nullptr, 0, nullptr); FAILED(hr))
        return Failed(L"Save ", win::HexResult(hr));
    slot.reset();
    if (!ReadsBackAs(temporary.path(), target, argumentText, *workingDirectory))
        return Failed(L"读回", L"目标、参数或工作目录与写入的不同");
    // A file held open without delete sharing, a read-only one (on Windows)
    // or a folder that came meanwhile refuses the replacement: the old one
    // stays, the new one is deleted.
    if (!MoveFileExW(temporary.path().c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Failed(L"替换旧文件", L"错误 " + win::LastErrorText() + L"（文件被占用或只读？旧文件保持不变）");
    temporary.Release();
    if (!win::IsRegularFile(name) || !ReadsBackAs(name, target, argumentText, *workingDirectory))
        return Failed(L"替换后读回", L"内容不对");
    return true;
}
