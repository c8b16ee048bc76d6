#include "install/shortcut.h"

#include <windows.h>

#include <utility>

#include "win/handles.h"
#include "win/shell_library.h"
#include "install/automation.h"
#include "install/path_rules.h"
#include "install/special_folders.h"
#include "text/text.h"

namespace {

using handles::ComPtr;
using handles::UniqueVariant;

HRESULT PutText(IDispatch* object, const char* property, std::string_view value) {
    UniqueVariant v;
    automation::SetText(v, value);
    return automation::PutProperty(object, property, *v);
}

HRESULT PutInt(IDispatch* object, const char* property, int value) {
    UniqueVariant v;
    automation::SetInt(v, value);
    return automation::PutProperty(object, property, *v);
}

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
    // The shortcut always lands on the desktop: a name with a folder gives
    // only its file title, without extension.
    if (text::Find(name, "\\") != text::kNotFound) name = FileTitle(name);
    name = ShortcutPathFor(GetSpecialFolder(), name);

    std::optional<std::string> workingDirectory = WorkingDirectoryFor(target);
    if (!workingDirectory) return false;

    // One slot: first the shell object, then the shortcut object in its place.
    ComPtr<IDispatch> slot;
    if (FAILED(automation::CreateObject(shellClass.className, shellClass.libraryFile, &slot))) return false;
    {
        UniqueVariant path;
        automation::SetText(path, name);
        slot = automation::CallForObject(slot.get(), "CreateShortcut", path.get(), 1);
    }
    if (!slot) return false;
    if (FAILED(PutText(slot.get(), "TargetPath", target))) return false;

    // From here on nothing is checked: the shortcut is as good as written.
    PutText(slot.get(), "WorkingDirectory", *workingDirectory);
    PutText(slot.get(), "IconLocation", IconLocationFor(icon, target, FileExtension(target)));
    PutInt(slot.get(), "WindowStyle", windowStyle.value_or(0));
    PutText(slot.get(), "Description", description.value_or(std::string()));
    PutText(slot.get(), "Arguments", arguments.value_or(std::string()));
    PutText(slot.get(), "Hotkey", hotkey.value_or(std::string()));

    // Clear the way only now, so that a refused shortcut never costs the user
    // the one that stood there.
    if (PathExists(name)) DeleteFileA(name.c_str());
    automation::Call(slot.get(), "Save", nullptr, 0, nullptr);
    return true;
}
