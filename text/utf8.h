// UTF-16 to UTF-8, for the log: the one place where a text leaves the
// program in another encoding. Standard C++ only.
#pragma once

#include <string>
#include <string_view>

namespace text {

// `s` in UTF-8. A surrogate pair becomes its one character; a surrogate
// without its partner becomes U+FFFD (the replacement character), so that
// the result is always valid UTF-8.
std::string ToUtf8(std::wstring_view s);

}  // namespace text
