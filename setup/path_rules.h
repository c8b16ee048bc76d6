// Pure path decisions of the shortcut writer: no
// Windows calls here, so they are built natively and tested fast. Texts are
// UTF-16, in which a backslash is always a character of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The shortcut file for `title` (a name without folder) in `folder`: the
// name is kept as it is when it holds ".lnk" anywhere (ASCII case ignored),
// otherwise ".lnk" is appended.
std::wstring ShortcutPathFor(std::wstring_view folder, std::wstring_view title);

// The working directory of a shortcut to `target`: every piece of the target
// but the last, each followed by "\". A separator closes a piece, so adjacent
// separators keep an empty piece between them. No value when the target has
// fewer than two pieces (no "\" at all, or empty): such a target is refused.
std::optional<std::wstring> WorkingDirectoryFor(std::wstring_view target);

// The icon location written into a shortcut: the caller's icon text as it
// stands when one was given; else the target's own first icon when the
// target has an extension (`targetExtension` as FileExtension gives it);
// else the generic program icon of the shell.
std::wstring IconLocationFor(const std::optional<std::wstring>& icon, std::wstring_view target,
                             std::wstring_view targetExtension);
