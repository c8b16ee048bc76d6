// Pure path decisions of the shortcut writer and the folder lookups: no
// Windows calls here, so they are built natively and tested fast. Texts are
// GBK bytes; every search steps over double-byte characters, so a trail byte
// 0x5C is never taken for a backslash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Appends "\" unless the last byte already is one. Looks at the last byte
// alone: a double-byte character whose trail byte is 0x5C counts as a final
// backslash, exactly as the path buffers of the folder lookups are treated.
std::string WithFinalBackslash(std::string path);

// The shortcut file for `title` (a name without folder) in `folder`: the
// name is kept as it is when it holds ".lnk" anywhere (ASCII case ignored),
// otherwise ".lnk" is appended.
std::string ShortcutPathFor(std::string_view folder, std::string_view title);

// The working directory of a shortcut to `target`: every piece of the target
// but the last, each followed by "\". A separator closes a piece, so adjacent
// separators keep an empty piece between them. No value when the target has
// fewer than two pieces (no "\" at all, or empty): such a target is refused.
std::optional<std::string> WorkingDirectoryFor(std::string_view target);

// The icon location written into a shortcut: the caller's icon text as it
// stands when one was given; else the target's own first icon when the
// target has an extension (`targetExtension` as FileExtension gives it);
// else the generic program icon of the shell.
std::string IconLocationFor(const std::optional<std::string>& icon, std::string_view target,
                            std::string_view targetExtension);
