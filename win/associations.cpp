#include "win/associations.h"

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include "text/text.h"
#include "win/handles.h"
#include "win/log.h"

namespace win {
namespace {

std::wstring Wide(const char* text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

// The ANSI form of `wide`, or "" when a character has none: a stand-in such
// as "?" would name another registry key.
std::string StrictAnsi(const wchar_t* wide) {
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, &lossy);
    if (length <= 1 || lossy) return {};
    std::string ansi(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, ansi.data(), length, nullptr, &lossy) !=
            length ||
        lossy)
        return {};
    ansi.resize(static_cast<size_t>(length - 1));
    return ansi;
}

}  // namespace

std::string UrlSchemeProgId(const char* scheme) {
    const std::wstring query = Wide(scheme);
    handles::ComPtr<IApplicationAssociationRegistration> registration;
    HRESULT hr = CoCreateInstance(__uuidof(ApplicationAssociationRegistration), nullptr, CLSCTX_INPROC_SERVER,
                                  __uuidof(IApplicationAssociationRegistration), registration.put_void());
    if (FAILED(hr)) {
        Log(text::Concat("无法创建 ApplicationAssociationRegistration：", HexResult(hr)));
        return {};
    }
    LPWSTR answer = nullptr;
    hr = registration->QueryCurrentDefault(query.c_str(), AT_URLPROTOCOL, AL_EFFECTIVE, &answer);
    handles::UniqueCoTaskMem owner(answer);
    if (FAILED(hr) || !answer) {
        Log(text::Concat("QueryCurrentDefault(", scheme, ")：", HexResult(hr), "，没有用户选择的程序"));
        return {};
    }
    std::string progId = StrictAnsi(answer);
    Log(text::Concat("QueryCurrentDefault(", scheme, ")：", HexResult(hr), "，ProgId ",
                     progId.empty() ? std::string("（无法以 ANSI 代码页表示）")
                                    : progId.size() > 300 ? text::Left(progId, 300) + "…" : progId));
    return progId;
}

}  // namespace win
