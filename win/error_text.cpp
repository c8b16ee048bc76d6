#include "win/error_text.h"

#include "text/text.h"

namespace win {
namespace {

std::wstring Hex(unsigned long value) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out(8, L'0');
    for (int i = 7; i >= 0 && value != 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return out;
}

// The system's own text for a Windows error or HRESULT, in the system's
// language, on one line; "" when it has none.
std::wstring SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    for (wchar_t& c : message)
        if (c == L'\r' || c == L'\n' || c == L'\t') c = L' ';
    while (!message.empty() && message.back() == L' ') message.pop_back();
    return message;
}

std::wstring WithSystemText(std::wstring code, DWORD value) {
    const std::wstring message = SystemText(value);
    return message.empty() ? code : text::Concat(code, L"“", message, L"”");
}

}  // namespace

std::wstring ErrorCodeText(DWORD error) {
    return WithSystemText(text::Concat(text::FromInt(error), L" (0x", Hex(error), L")"), error);
}

std::wstring HResultText(HRESULT hr) {
    std::wstring code = L"0x" + Hex(static_cast<unsigned long>(hr));
    return FAILED(hr) ? WithSystemText(std::move(code), static_cast<DWORD>(hr)) : code;
}

}  // namespace win
