// Pure rules for install folders: the steps that normalise what the folder
// browser gave, and the check of a folder typed for a custom installation.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/program_files.h"

namespace install {

// The chooser's fall-back when the browser gives nothing usable.
inline constexpr const char* kDefaultInstallFolder = kProgramFilesFolder;

// Everything after the last occurrence of separator that lies wholly within
// bytes 1 .. start-1 (start defaults to the length of text, so a separator
// that is the final byte is never found); "" when there is none.
std::string TextAfterLast(std::string_view text, std::string_view separator, std::optional<int> start = std::nullopt,
                          bool ignoreCase = false);

// Applies up to five find/replacement pairs in turn, each pass on the output
// of the one before. count: not given = every occurrence, 0 = none, negative =
// every one. start 0 means 1. A pair with an empty find text does nothing.
std::string ReplacePairs(std::string_view text, std::optional<int> count, int start, bool caseSensitive,
                         std::string_view find1, std::string_view replacement1, std::string_view find2 = {},
                         std::string_view replacement2 = {}, std::string_view find3 = {},
                         std::string_view replacement3 = {}, std::string_view find4 = {},
                         std::string_view replacement4 = {}, std::string_view find5 = {},
                         std::string_view replacement5 = {});

// The folder box: the chooser reads the content back before every step and
// writes each step's result into it, so every step sees exactly what the box
// holds.
class FolderBox {
public:
    virtual ~FolderBox() = default;
    virtual std::string Read() = 0;
    virtual void Write(const std::string& content) = 0;
};

// Steps 2..6 of the folder chooser, after the browser's result has been
// written into the box: the default folder when nothing usable is there,
// else the text with one backslash appended and pairs of backslashes
// collapsed. A network path keeps its leading "\\".
void NormaliseChosenFolder(FolderBox& box);

// True when the last character (walking double-byte characters) is "\".
bool EndsWithBackslash(std::string_view path);

// True for an absolute path: "X:\..." or "\\server\share\...".
bool IsAbsolutePath(std::string_view path);

// The install folder for a folder text typed on the custom page: an absolute
// path ("X:\...", "\\server\share\..."), with a final backslash added when
// it lacks one. Nothing (std::nullopt) for an empty or a relative text.
std::optional<std::string> CustomInstallFolder(std::string_view typed);

// Why Windows would refuse an absolute folder (ending in "\") as the place of
// a file named `fileName`, before anything is made.
enum class FolderRefusal {
    None,
    TooLong,             // folder + fileName reaches MAX_PATH (260 bytes with its zero)
    ForbiddenCharacter,  // < > | " ? * or a control character; ":" other than after the drive
    ReservedName,        // CON, PRN, AUX, NUL, COM1..9, LPT1..9 (any extension), or a name ending in " " or "."
};
FolderRefusal RefusalOf(std::string_view folder, std::string_view fileName);

// The folders along `folder` below its root ("X:\" or "\\server\share\"),
// outermost first, each without its final backslash. Whole characters
// decide where a name ends.
std::vector<std::string> FoldersAlong(std::string_view folder);

}  // namespace install
