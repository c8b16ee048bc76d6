/*
 * Splits paths with the shell's own path functions, so names and extensions follow its rules.
 */
#include "win/path_parts.h"

#include "text/text.h"
#include "win/shell_library.h"

namespace win {

std::wstring FileTitle(const std::wstring& path, int keepExtension) {
    std::wstring fileName = shell::PathFindFileNameW(path.c_str());
    if (keepExtension) return fileName;
    // For "a.tar.gz", 8 - 3 leaves "a.tar".
    return text::Left(fileName, text::Length(fileName) - text::Length(FileExtension(fileName)));
}

std::wstring FileExtension(const std::wstring& path) { return shell::PathFindExtensionW(path.c_str()); }

}  // namespace win
