// Windows errors as the log and support staff read them: the number, and
// the system's own text for it in the system's language.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// "183 (0x000000B7)“当文件已存在时，无法创建该文件。”"; the number alone
// where the system has no text for it.
std::wstring ErrorCodeText(DWORD error);

// "0x80070005“拒绝访问。”" for a failure; a success as its number alone.
std::wstring HResultText(HRESULT hr);

}  // namespace win
