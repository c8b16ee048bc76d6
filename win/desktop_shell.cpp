#include "win/desktop_shell.h"

#include <objbase.h>
#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>
#include <servprov.h>

#include "text/text.h"
#include "win/deadline_call.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/shell_library.h"

// shellapi.h maps the name to ShellExecuteW, which would also rename the
// method of IShellDispatch2 called below.
#undef ShellExecute

namespace win {
namespace {

using handles::ComPtr;
using handles::UniqueBstr;
using handles::UniqueVariant;

// {4C96BE40-915C-11CF-99D3-00AA004AE837}, the service that gives a view's
// top-level browser; spelt here so that no GUID library is needed.
constexpr GUID kTopLevelBrowserService = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};

UniqueBstr ToBstr(const std::wstring& text) {
    return UniqueBstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// A VARIANT holding `text` as a BSTR; false when memory runs out.
bool SetText(UniqueVariant& variant, const std::wstring& text) {
    UniqueBstr bstr = ToBstr(text);
    if (!bstr) return false;
    VARIANT* v = variant.put();
    V_VT(v) = VT_BSTR;
    V_BSTR(v) = bstr.release();
    return true;
}

// The shell windows of the desktop's process. Wine answers "class not
// registered" to the first request in a fresh prefix, while its desktop is
// still registering the class: asked once more then.
HRESULT CreateShellWindows(ComPtr<IShellWindows>* windows) {
    HRESULT hr = CoCreateInstance(__uuidof(ShellWindows), nullptr, CLSCTX_ALL, __uuidof(IShellWindows),
                                  windows->put_void());
    if (hr == REGDB_E_CLASSNOTREG) {
        Log(L"ShellWindows 未注册，再试一次");
        hr = CoCreateInstance(__uuidof(ShellWindows), nullptr, CLSCTX_ALL, __uuidof(IShellWindows),
                              windows->put_void());
    }
    return hr;
}

// The automation object of the desktop's shell, or the failed step.
HRESULT DesktopShellDispatch(ComPtr<IShellDispatch2>* shell, const wchar_t** step) {
    ComPtr<IShellWindows> windows;
    *step = L"CoCreateInstance(ShellWindows)";
    HRESULT hr = CreateShellWindows(&windows);
    if (FAILED(hr)) return hr;

    UniqueVariant location;
    V_VT(location.get()) = VT_I4;
    V_I4(location.get()) = CSIDL_DESKTOP;
    UniqueVariant root;
    LONG desktopWindow = 0;
    ComPtr<IDispatch> desktop;
    *step = L"IShellWindows::FindWindowSW";
    hr = windows->FindWindowSW(location.get(), root.get(), SWC_DESKTOP, &desktopWindow, SWFO_NEEDDISPATCH,
                               desktop.put());
    // S_FALSE: no desktop window.
    if (hr != S_OK || !desktop) return FAILED(hr) ? hr : E_FAIL;

    ComPtr<IServiceProvider> services;
    *step = L"IServiceProvider";
    if (FAILED(hr = desktop.As(&services))) return hr;
    ComPtr<IShellBrowser> browser;
    *step = L"QueryService(SID_STopLevelBrowser)";
    hr = services->QueryService(kTopLevelBrowserService, __uuidof(IShellBrowser), browser.put_void());
    if (FAILED(hr)) return hr;
    if (!browser) return E_NOINTERFACE;
    ComPtr<IShellView> view;
    *step = L"IShellBrowser::QueryActiveShellView";
    if (FAILED(hr = browser->QueryActiveShellView(view.put()))) return hr;
    if (!view) return E_NOINTERFACE;
    ComPtr<IDispatch> background;
    *step = L"IShellView::GetItemObject(SVGIO_BACKGROUND)";
    hr = view->GetItemObject(SVGIO_BACKGROUND, __uuidof(IDispatch), background.put_void());
    if (FAILED(hr)) return hr;
    if (!background) return E_NOINTERFACE;
    ComPtr<IShellFolderViewDual> folderView;
    *step = L"IShellFolderViewDual";
    if (FAILED(hr = background.As(&folderView))) return hr;
    ComPtr<IDispatch> application;
    *step = L"IShellFolderViewDual::get_Application";
    if (FAILED(hr = folderView->get_Application(application.put()))) return hr;
    if (!application) return E_NOINTERFACE;
    *step = L"IShellDispatch2";
    return application.As(shell);
}

}  // namespace

HRESULT ShellExecuteFromDesktop(const std::wstring& file, const std::wstring& arguments,
                                const std::wstring& directory) {
    ComPtr<IShellDispatch2> shell;
    const wchar_t* step = L"";
    HRESULT hr = DesktopShellDispatch(&shell, &step);
    if (FAILED(hr)) {
        Log(text::Concat(L"桌面外壳不可用：", step, L" ", HexResult(hr)));
        return hr;
    }
    UniqueBstr fileText = ToBstr(file);
    UniqueVariant args, folder, operation, show;
    if (!fileText || !SetText(args, arguments) || !SetText(folder, directory) || !SetText(operation, L"open"))
        return E_OUTOFMEMORY;
    V_VT(show.get()) = VT_I4;
    V_I4(show.get()) = SW_SHOWNORMAL;
    hr = shell->ShellExecute(fileText.get(), *args, *folder, *operation, *show);
    if (FAILED(hr)) Log(text::Concat(L"桌面外壳的 IShellDispatch2::ShellExecute：", HexResult(hr)));
    return hr;
}

StartedBy StartThroughShell(const std::function<HRESULT()>& start, DWORD deadlineMs) {
    const DeadlineResult result = CallWithDeadline(start, deadlineMs);
    switch (result.outcome) {
        case CallOutcome::Finished:
            if (SUCCEEDED(result.hr)) {
                Log(L"已通过桌面外壳以当前桌面用户启动：" + HexResult(result.hr));
                return StartedBy::DesktopShell;
            }
            Log(L"桌面外壳未能启动：" + HexResult(result.hr) + L"，不以安装程序的权限启动，什么也不启动");
            break;
        case CallOutcome::TimedOut:
            Log(text::Concat(L"桌面外壳 ", text::FromInt(static_cast<long long>(deadlineMs / 1000)),
                             L" 秒内没有回应，不再等待，什么也不启动"));
            break;
        case CallOutcome::NotStarted:
            Log(L"无法为桌面外壳的调用创建线程：" + HexResult(result.hr) + L"，什么也不启动");
            break;
    }
    return StartedBy::Nothing;
}

StartedBy StartAsDesktopUser(const std::wstring& file, const std::wstring& arguments,
                              const std::wstring& directory) {
    Log(text::Concat(L"启动 ", file, L" ", arguments, L"（工作目录 ", directory, L"）"));
    // The texts are copied into the call: after a timeout it may still run
    // when this frame is long gone.
    return StartThroughShell([file, arguments, directory] { return ShellExecuteFromDesktop(file, arguments, directory); },
                             kExplorerDeadline);
}

}  // namespace win
