// Reads the program's main window as a screen reader does, from another
// process, for the end-to-end tests: one line per control the current page
// shows, "<name>\t<value>" in UTF-8 (a notice is a control named by its
// text). What the window says of itself, not what its pixels look like, so
// that a test can tell one notice from another of the same shape.
//   read_window.exe
// Exit code 1 when no main window is open, 2 when it cannot be read.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kMainWindowClass[] = "HelanSetupMainWindow";

std::string Utf8(BSTR s) {
    if (!s) return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), length, nullptr, nullptr);
    out.resize(static_cast<size_t>(length - 1));
    return out;
}

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string Read(IAccessible* acc, VARIANT child, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR s = nullptr;
    std::string text = (acc->*get)(child, &s) == S_OK ? Utf8(s) : std::string();
    SysFreeString(s);
    return text;
}

int PrintControls(IAccessible* acc) {
    VARIANT at;
    VariantInit(&at);
    HRESULT hr = acc->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &at);
    while (hr == S_OK && at.vt == VT_I4) {
        std::printf("%s\t%s\n", Read(acc, at, &IAccessible::get_accName).c_str(),
                    Read(acc, at, &IAccessible::get_accValue).c_str());
        VARIANT next;
        VariantInit(&next);
        hr = acc->accNavigate(NAVDIR_NEXT, at, &next);
        at = next;
    }
    return SUCCEEDED(hr) ? 0 : 2;
}

}  // namespace

int main() {
    HWND window = FindWindowA(kMainWindowClass, nullptr);
    if (!window) return 1;
    if (FAILED(CoInitialize(nullptr))) return 2;
    IAccessible* acc = nullptr;
    int result = 2;
    if (SUCCEEDED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&acc))) &&
        acc) {
        result = PrintControls(acc);
        acc->Release();
    }
    CoUninitialize();
    return result;
}
