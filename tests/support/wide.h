// Texts in test messages: SCOPED_TRACE and friends print narrow strings,
// and UTF-8 reads right in every terminal and log.
#pragma once

#include <string>
#include <string_view>

#include "text/utf8.h"

inline std::string Narrow(std::wstring_view s) { return text::ToUtf8(s); }
