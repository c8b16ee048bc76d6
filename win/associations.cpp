/*
 * Asks the shell's association object which ProgId is in effect for a link scheme; a failure at
 * either step is logged and gives an empty string.
 */
#include "win/associations.h"

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include "text/text.h"
#include "win/handles.h"
#include "win/log.h"

namespace win {

std::wstring UrlSchemeProgId(const wchar_t* scheme) {
    handles::ComPtr<IApplicationAssociationRegistration> registration;
    HRESULT hr = CoCreateInstance(__uuidof(ApplicationAssociationRegistration), nullptr, CLSCTX_INPROC_SERVER,
                                  __uuidof(IApplicationAssociationRegistration), registration.put_void());
    if (FAILED(hr)) {
        Log(text::Concat(L"无法创建 ApplicationAssociationRegistration：", HexResult(hr)));
        return {};
    }
    LPWSTR answer = nullptr;
    hr = registration->QueryCurrentDefault(scheme, AT_URLPROTOCOL, AL_EFFECTIVE, &answer);
    // Takes the string before the checks, so every return below frees it; progId is a copy that
    // outlives it.
    handles::UniqueCoTaskMem owner(answer);
    if (FAILED(hr) || !answer) {
        Log(text::Concat(L"QueryCurrentDefault(", scheme, L")：", HexResult(hr), L"，没有用户选择的程序"));
        return {};
    }
    std::wstring progId = answer;
    // Only the log line is cut, to 300 characters and an ellipsis; the caller gets the whole
    // ProgId.
    Log(text::Concat(L"QueryCurrentDefault(", scheme, L")：", HexResult(hr), L"，ProgId ",
                     progId.size() > 300 ? text::Left(progId, 300) + L"…" : progId));
    return progId;
}

}  // namespace win
