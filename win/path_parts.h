// The parts of a path as the shell finds them.
#pragma once

#include <string>

namespace win {

// The file-name part of `path` (as PathFindFileNameW finds it); unless
// `keepExtension` is nonzero, without its extension.
std::wstring FileTitle(const std::wstring& path, int keepExtension = 0);

// The extension of `path` with its leading dot (as PathFindExtensionW finds
// it: from the last "." of the last path component), or "" when it has none.
std::wstring FileExtension(const std::wstring& path);

}  // namespace win
