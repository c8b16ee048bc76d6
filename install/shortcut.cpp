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

constexpr char kTemporaryPrefix[] = "~HelanSetup-";
constexpr char kTemporarySuffix[] = ".lnk";  // the shell saves a shortcut only under such a name
constexpr int kTemporaryNameAttempts = 100;
constexpr DWORD kReadBackSize = 32768;

// Logs a step of the writer that failed; false, for `return Failed(...)`.
bool Failed(std::string_view step, const std::string& result) {
    win::Log(text::Concat("  快捷方式：", step, "失败，", result));
    return false;
}

HRESULT Logged(const char* property, HRESULT hr) {
    if (FAILED(hr)) Failed(text::Concat("写入属性 ", property, " "), win::HexResult(hr));
    return hr;
}

HRESULT PutText(IDispatch* object, const char* property, std::string_view value) {
    UniqueVariant v;
    automation::SetText(v, value);
    return Logged(property, automation::PutProperty(object, property, *v));
}

HRESULT PutInt(IDispatch* object, const char* property, int value) {
    UniqueVariant v;
    automation::SetInt(v, value);
    return Logged(property, automation::PutProperty(object, property, *v));
}

// The ANSI file functions take a path of fewer than MAX_PATH characters (not
// bytes: a GBK path is counted as its wide form). Some take a longer one
// under Wine while others refuse it, so a longer one is refused here.
bool FitsAnsiPath(const std::string& path) {
    int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    return length > 0 && length < MAX_PATH;
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.empty() || text::Find(a, b, 1, true) == 1);
}

// The path as the system completes it, or "" when it cannot.
std::string FullPath(const std::string& path) {
    std::string buffer(MAX_PATH, '\0');
    DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, buffer.data(), nullptr);
    if (length >= MAX_PATH) {
        buffer.assign(length, '\0');
        length = GetFullPathNameA(path.c_str(), length, buffer.data(), nullptr);
        if (length >= buffer.size()) return {};
    }
    buffer.resize(length);
    return buffer;
}

std::string LongPath(const std::string& path) {
    std::string buffer(kReadBackSize, '\0');
    DWORD length = GetLongPathNameA(path.c_str(), buffer.data(), kReadBackSize);
    if (length == 0 || length >= kReadBackSize) return {};
    buffer.resize(length);
    return buffer;
}

// The shell keeps a target in a form of its own: separators merged, and on
// Windows the real case and the long names of what exists.
bool SameTarget(const std::string& stored, const std::string& target) {
    if (SameTextIgnoringCase(stored, target)) return true;
    std::string fullStored = FullPath(stored), fullTarget = FullPath(target);
    if (fullStored.empty() || fullTarget.empty()) return false;
    if (SameTextIgnoringCase(fullStored, fullTarget)) return true;
    std::string longStored = LongPath(fullStored), longTarget = LongPath(fullTarget);
    return !longStored.empty() && SameTextIgnoringCase(longStored, longTarget);
}

// Whether the shortcut file at `path` starts `target` with exactly
// `arguments`, as the shell reads it back.
bool ReadsBackAs(const std::string& path, const std::string& target, const std::string& arguments) {
    ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put_void())))
        return false;
    ComPtr<IPersistFile> file;
    handles::UniqueBstr widePath = automation::ToBstr(path);
    if (!widePath || FAILED(link.As(&file)) || FAILED(file->Load(widePath.get(), STGM_READ))) return false;
    std::string buffer(kReadBackSize, '\0');
    if (FAILED(link->GetPath(buffer.data(), kReadBackSize, nullptr, SLGP_RAWPATH))) return false;
    if (!SameTarget(buffer.c_str(), target)) return false;
    buffer.assign(kReadBackSize, '\0');
    if (FAILED(link->GetArguments(buffer.data(), kReadBackSize))) return false;
    return buffer.c_str() == arguments;
}

// A fresh, empty file beside the shortcut, under which the new shortcut is
// saved before it takes the shortcut's place; deleted again unless kept.
// Made with CREATE_NEW, so that no file of anyone else's is ever taken.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& folder) {
        const std::string process = text::FromInt(GetCurrentProcessId());
        for (int n = 1; n <= kTemporaryNameAttempts; ++n) {
            std::string path = text::Concat(folder, kTemporaryPrefix, process, "-", text::FromInt(n), kTemporarySuffix);
            handles::UniqueFile file(
                CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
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
        if (!path_.empty()) DeleteFileA(path_.c_str());
    }
    explicit operator bool() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The file is no longer under this name (it was moved): nothing to delete.
    void Release() { path_.clear(); }

private:
    std::string path_;
};

}  // namespace

bool PathExists(const std::string& path) {
    WIN32_FIND_DATAA data;
    return static_cast<bool>(handles::UniqueFind(FindFirstFileA(path.c_str(), &data)));
}

std::string FileTitle(const std::string& path, int keepExtension) {
    std::string fileName = shell::PathFindFileNameA(path.c_str());
    if (keepExtension) return fileName;
    return text::Left(fileName, text::Length(fileName) - text::Length(FileExtension(fileName)));
}

std::string FileExtension(const std::string& path) { return shell::PathFindExtensionA(path.c_str()); }

bool CreateShortcutIn(const std::string& folder, std::string& name, const std::string& target,
                      std::optional<std::string> arguments, std::optional<std::string> icon,
                      std::optional<int> windowStyle, std::optional<std::string> description,
                      std::optional<std::string> hotkey) {
    return CreateShortcutInWith(kWshShell, folder, name, target, std::move(arguments), std::move(icon), windowStyle,
                                std::move(description), std::move(hotkey));
}

bool CreateDesktopShortcut(std::string& name, const std::string& target, std::optional<std::string> arguments,
                           std::optional<std::string> icon, std::optional<int> windowStyle,
                           std::optional<std::string> description, std::optional<std::string> hotkey) {
    return CreateDesktopShortcutWith(kWshShell, name, target, std::move(arguments), std::move(icon), windowStyle,
                                     std::move(description), std::move(hotkey));
}

bool CreateDesktopShortcutWith(const ShellClass& shellClass, std::string& name, const std::string& target,
                               std::optional<std::string> arguments, std::optional<std::string> icon,
                               std::optional<int> windowStyle, std::optional<std::string> description,
                               std::optional<std::string> hotkey) {
    return CreateShortcutInWith(shellClass, GetSpecialFolder(), name, target, std::move(arguments), std::move(icon),
                                windowStyle, std::move(description), std::move(hotkey));
}

bool CreateShortcutInWith(const ShellClass& shellClass, const std::string& folder, std::string& name,
                          const std::string& target, std::optional<std::string> arguments,
                          std::optional<std::string> icon, std::optional<int> windowStyle,
                          std::optional<std::string> description, std::optional<std::string> hotkey) {
    // The shortcut always lands in the folder: a name with a folder gives
    // only its file title, without extension.
    if (text::Find(name, "\\") != text::kNotFound) name = FileTitle(name);
    // Whole characters decide whether the folder ends in a separator: 淺
    // ends in the byte of one but is none.
    const std::string home = install::EndsWithBackslash(folder) ? folder : folder + "\\";
    name = ShortcutPathFor(home, name);
    // A relative folder would put the shortcut wherever the current folder is.
    if (!install::IsAbsolutePath(home)) return false;

    std::optional<std::string> workingDirectory = WorkingDirectoryFor(target);
    if (!workingDirectory) return Failed("目标", "“" + target + "”不含文件夹");
    // A folder in the way is the user's: it is never replaced by a shortcut.
    if (!FitsAnsiPath(name)) return Failed("路径", "超过 MAX_PATH");
    if (win::IsFolder(name)) return Failed("路径", "该名称已被文件夹占用");

    // One slot: first the shell object, then the shortcut object in its place.
    ComPtr<IDispatch> slot;
    if (HRESULT hr = automation::CreateObject(shellClass.className, shellClass.libraryFile, &slot); FAILED(hr))
        return Failed(text::Concat("创建 ", shellClass.className, " "), win::HexResult(hr));
    // The new shortcut is made in full beside the old one and takes its place
    // in one step: until then the user keeps the shortcut that stood there,
    // whatever fails or whoever holds it open.
    TemporaryFile temporary(home);
    if (!temporary) return Failed("创建临时文件", "错误 " + win::LastErrorText());
    {
        UniqueVariant path;
        automation::SetText(path, temporary.path());
        slot = automation::CallForObject(slot.get(), "CreateShortcut", path.get(), 1);
    }
    if (!slot) return Failed("CreateShortcut", "没有得到快捷方式对象");
    if (FAILED(PutText(slot.get(), "TargetPath", target))) return false;

    // Some shortcut objects refuse an icon without ",index" or an empty hot
    // key; such a property is left out. What the shortcut must do (start the
    // target with the arguments) is read back from the file below.
    const std::string argumentText = arguments.value_or(std::string());
    PutText(slot.get(), "WorkingDirectory", *workingDirectory);
    PutText(slot.get(), "IconLocation", IconLocationFor(icon, target, FileExtension(target)));
    PutInt(slot.get(), "WindowStyle", windowStyle.value_or(0));
    PutText(slot.get(), "Description", description.value_or(std::string()));
    PutText(slot.get(), "Arguments", argumentText);
    if (hotkey && !hotkey->empty()) {
        PutText(slot.get(), "Hotkey", *hotkey);
    } else {
        // Some shortcut objects refuse an empty hot key, which is what a new
        // shortcut has anyway: not worth a line in the log.
        UniqueVariant none;
        automation::SetText(none, "");
        automation::PutProperty(slot.get(), "Hotkey", *none);
    }

    if (HRESULT hr = automation::Call(slot.get(), "Save", nullptr, 0, nullptr); FAILED(hr))
        return Failed("Save ", win::HexResult(hr));
    slot.reset();
    if (!ReadsBackAs(temporary.path(), target, argumentText)) return Failed("读回", "目标或参数与写入的不同");
    // A file held open without delete sharing, a read-only one (on Windows)
    // or a folder that came meanwhile refuses the replacement: the old one
    // stays, the new one is deleted.
    if (!MoveFileExA(temporary.path().c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Failed("替换旧文件", "错误 " + win::LastErrorText() + "（文件被占用或只读？旧文件保持不变）");
    temporary.Release();
    if (!win::IsRegularFile(name) || !ReadsBackAs(name, target, argumentText)) return Failed("替换后读回", "内容不对");
    return true;
}
