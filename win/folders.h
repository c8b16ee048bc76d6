// Folders made along a path, all or nothing, and taken away again: the
// install folder, the Start-menu folder, the folder of the program's copy.
#pragma once

#include <string>
#include <vector>

namespace win {

// Creates every missing folder along `folder` (the last one too), outermost
// first. True when all of them exist afterwards; otherwise false, with the
// error of the first folder that could not be made as the last error. A path
// of MAX_PATH units or more is refused.
bool EnsureFolderExists(const std::wstring& folder);

// EnsureFolderExists for an absolute folder, all or nothing: when the folder
// cannot be made, every folder this call created is removed again (the last
// error is kept). When it can, `created` (if given) receives the folders this
// call made, outermost first, each ending in "\".
bool CreateFolderPath(const std::wstring& folder, std::vector<std::wstring>* created = nullptr);

// Removes the folders CreateFolderPath made, innermost first, each only
// while it is empty.
void RemoveCreatedFolders(const std::vector<std::wstring>& created);

}  // namespace win
