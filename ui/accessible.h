// What screen readers see of the skinned window: one IAccessible for its
// client area, whose children are the controls of the current page. Readers
// reach it through WM_GETOBJECT (OBJID_CLIENT) in process and across
// processes, and UI Automation through its MSAA bridge.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace ui {

// What the accessible object asks the window. Child ids are the control
// rows plus one, so that each control keeps its id on every page.
class AccessibleHost {
public:
    virtual ~AccessibleHost() = default;
    virtual HWND Window() const = 0;
    // The rows of the controls a reader should see now, in reading order.
    virtual std::vector<int> VisibleRows() const = 0;
    virtual int FocusedRow() const = 0;  // -1: none
    virtual std::wstring NameOf(int row) const = 0;
    virtual std::wstring ValueOf(int row) const = 0;  // "" when it has none
    virtual long RoleOf(int row) const = 0;
    virtual bool IsFocusable(int row) const = 0;
    virtual bool IsChecked(int row) const = 0;
    virtual RECT ScreenRectOf(int row) const = 0;
    // What a click does to the control, done later on the window's thread.
    virtual void RequestDefaultAction(int row) = 0;
};

// A new accessible object for `host`'s client area (one reference), or null.
// The host must outlive every use the object's owners make of it: call
// DisconnectAccessible when the window goes.
IAccessible* CreateAccessible(AccessibleHost* host);
// Cuts the object off its host: later calls fail with RPC_E_DISCONNECTED.
void DisconnectAccessible(IAccessible* object);

// The answer to WM_GETOBJECT for `object` (oleacc's LresultFromObject,
// loaded from the system folder); 0 when it cannot be given.
LRESULT AccessibleResult(IAccessible* object, WPARAM wp);

// Tells readers what changed (NotifyWinEvent on the client area).
void NotifyAccessible(HWND hwnd, DWORD event, int row);

// What an announcement by UI Automation is: the end of a task, or a notice.
enum class Announcement { Completed, Notice };
// Tells UI Automation readers `text` through the window's own element
// (UiaRaiseNotificationEvent, Windows 10 1709 and later, looked up at run
// time); does nothing where Windows has no such notifications.
void AnnounceByUiAutomation(HWND hwnd, const std::wstring& text, Announcement kind);

}  // namespace ui
