// Pure rules for install folders: the steps that normalise what the folder
// browser gave, and the check of a folder typed for a custom installation.
// Texts are UTF-16: a backslash is always a character of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "product/product.h"

namespace install {

// Everything after the last occurrence of separator that lies wholly within
// units 1 .. start-1 (start defaults to the length of text, so a separator
// that is the final unit is never found); "" when there is none.
std::wstring TextAfterLast(std::wstring_view text, std::wstring_view separator, std::optional<int> start = std::nullopt,
                           bool ignoreCase = false);

// The folder box: the chooser reads the content back before every step and
// writes each step's result into it, so every step sees exactly what the box
// holds.
class FolderBox {
public:
    virtual ~FolderBox() = default;
    virtual std::wstring Read() = 0;
    virtual void Write(const std::wstring& content) = 0;
};

// Steps 2..6 of the folder chooser, after the browser's result has been
// written into the box: the default folder when nothing usable is there,
// else the text with one backslash appended and pairs of backslashes
// collapsed. A network path keeps its leading "\\".
void NormaliseChosenFolder(FolderBox& box);

// The install folder for a folder text typed on the custom page: an absolute
// path ("X:\...", "\\server\share\..."), with a final backslash added when
// it lacks one; each "/" is taken as the "\" Windows reads it as. Nothing
// (std::nullopt) for an empty or a relative text.
std::optional<std::wstring> CustomInstallFolder(std::wstring_view typed);

// Why Windows would refuse an absolute folder (ending in "\") as the place of
// a file named `fileName`, before anything is made. A surrogate without its
// partner is no reason: Windows takes it in a name.
enum class FolderRefusal {
    None,
    TooLong,             // folder + fileName reaches MAX_PATH (260 units with its zero)
    ForbiddenCharacter,  // < > | " ? * or a control character; ":" other than after the drive
    ReservedName,        // a device name (paths::IsDeviceName), or a name ending in " " or "."
};
FolderRefusal RefusalOf(std::wstring_view folder, std::wstring_view fileName);

}  // namespace install
