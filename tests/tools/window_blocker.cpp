// A CBT hook DLL for the end-to-end tests: installed globally, it refuses
// the creation of the program's main window (a top-level window titled
// 禾岚物流网安装程序 that is not a dialog), so that the program meets the
// failure it must report. The message box it then shows is let through.
#include <windows.h>

namespace {

constexpr wchar_t kMainWindowTitle[] = L"禾岚物流网安装程序";
constexpr ATOM kDialogClass = 32770;

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK RefuseMainWindow(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND) {
        // The hook is installed with SetWindowsHookExW: the structure is the wide one.
        const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs;
        bool dialog = IS_INTRESOURCE(cs->lpszClass) && LOWORD(reinterpret_cast<ULONG_PTR>(cs->lpszClass)) == kDialogClass;
        if (!cs->hwndParent && !dialog && cs->lpszName && lstrcmpW(cs->lpszName, kMainWindowTitle) == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
