#include "ui/accessible.h"

#include <algorithm>
#include <string>

#include "win/dll_safety.h"
#include "win/proc_address.h"

namespace ui {
namespace {

// {618736E0-3C3D-11CF-810C-00AA00389B71}. Defined here: the program does not
// link oleacc, which is no KnownDLL and is loaded from the system folder.
constexpr IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Press, tick and untick: the default action names that ActionOf chooses from.
constexpr wchar_t kPress[] = L"按下";
constexpr wchar_t kCheck[] = L"勾选";
constexpr wchar_t kUncheck[] = L"取消勾选";

// The static is set on the first call only, so a load that failed is not tried again.
HMODULE Oleacc() {
    static HMODULE module = LoadSystemLibrary(L"oleacc.dll").release();  // kept for the process's life
    return module;
}

// The caller receives ownership of the string and frees it with SysFreeString.
BSTR ToBstr(const std::wstring& text) {
    return text.empty() ? nullptr : SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// An empty text becomes a null string with S_FALSE, which in MSAA means that the element has no
// such property, not that the call failed.
HRESULT GiveText(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = ToBstr(text);
    return *out ? S_OK : S_FALSE;
}

class ClientAccessible : public IAccessible {
public:
    explicit ClientAccessible(AccessibleHost* host) : host_(host) {}
    virtual ~ClientAccessible() = default;
    void Disconnect() { host_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // IAccessible derives from IDispatch, which derives from IUnknown, so one pointer serves
        // all three interfaces.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kIidAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because no member may be touched once the object has
        // deleted itself.
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: readers use the accessible members directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!host_) return CO_E_OBJNOTCONNECTED;
        using CreateFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
        auto create = ProcAddress<CreateFn>(Oleacc(), "CreateStdAccessibleObject");
        if (!create) return S_FALSE;
        return create(host_->Window(), OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    // The count says nothing about the ids: visible rows 2 and 5 give a count of 2, but their ids
    // are 3 and 6.
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        if (!host_) return CO_E_OBJNOTCONNECTED;
        *count = static_cast<long>(host_->VisibleRows().size());
        return S_OK;
    }
    // A valid id still yields a null pointer with S_FALSE, which tells the client to go on asking
    // this object with that id. An id that is not shown is an error instead.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        int row;
        HRESULT hr = Resolve(child, &row);
        if (FAILED(hr)) return hr;
        // The controls are simple elements of this object.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        int row;
        HRESULT hr = Resolve(child, &row);
        if (FAILED(hr)) return hr;
        if (row < 0) {
            // The buffer includes the terminator, so a longer title is cut to 255 units.
            wchar_t title[256] = {};
            GetWindowTextW(host_->Window(), title, 256);
            return GiveText(title, name);
        }
        return GiveText(host_->NameOf(row), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        int row;
        HRESULT hr = Resolve(child, &row);
        if (FAILED(hr)) return hr;
        if (row < 0) return GiveText({}, value);
        return GiveText(host_->ValueOf(row), value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        int row;
        HRESULT hr = Resolve(child, &row);
        // The id is resolved although the answer is empty, so that a bad id gives an error instead
        // of "no description". Help and shortcut do the same.
        return FAILED(hr) ? hr : GiveText({}, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        VariantInit(role);
        int row;
        HRESULT hr = Resolve(child, &row);
        if (FAILED(hr)) return hr;
        role->vt = VT_I4;
        role->lVal = row < 0 ? ROLE_SYSTEM_CLIENT : host_->RoleOf(row);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInit(state);
        int row;
        HRESULT hr = Resolve(child, &row);
        if (FAILED(hr)) return hr;
        HWND hwnd = host_->Window();
        long bits = 0;
        // A disabled window makes the client and every control in it unavailable.
        if (!IsWindowEnabled(hwnd)) bits |= STATE_SYSTEM_UNAVAILABLE;
        if (row < 0) {
            bits |= STATE_SYSTEM_FOCUSABLE;
            if (GetFocus() == hwnd) bits |= STATE_SYSTEM_FOCUSED;
        } else {
            if (host_->IsFocusable(row)) bits |= STATE_SYSTEM_FOCUSABLE;
            else bits |= STATE_SYSTEM_READONLY;
            // The host only says which row has the focus; it counts as focused only while the
            // window or one of its children holds the keyboard.
            if (host_->FocusedRow() == row && HasKeyboardFocus()) bits |= STATE_SYSTEM_FOCUSED;
            if (host_->IsChecked(row)) bits |= STATE_SYSTEM_CHECKED;
        }
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        int row;
        HRESULT hr = Resolve(child, &row);
        return FAILED(hr) ? hr : GiveText({}, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        int row;
        HRESULT hr = Resolve(child, &row);
        return FAILED(hr) ? hr : GiveText({}, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        if (!host_) return CO_E_OBJNOTCONNECTED;
        if (!HasKeyboardFocus()) return S_FALSE;
        int row = host_->FocusedRow();
        focus->vt = VT_I4;
        // Row 4 is reported as id 5; when the window has the keyboard but no row is focused, the
        // client itself is the answer.
        focus->lVal = row < 0 ? CHILDID_SELF : row + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        VariantInit(selection);
        return host_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        int row;
        HRESULT hr = Resolve(child, &row);
        if (FAILED(hr)) return hr;
        return GiveText(ActionOf(row), action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        int row;
        HRESULT hr = Resolve(child, &row);
        if (FAILED(hr)) return hr;
        RECT r;
        if (row < 0) {
            GetClientRect(host_->Window(), &r);
            // A RECT is passed as two points, its corners. A 600 by 400 client area at screen
            // position 100, 50 becomes 100, 50, 700, 450, from which the width and height are
            // taken back below.
            MapWindowPoints(host_->Window(), HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        } else {
            r = host_->ScreenRectOf(row);
        }
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    // Moves in the order of VisibleRows, not of the ids. With rows 5, 2, 7, next from id 3 gives
    // id 8 and previous gives id 6. Past either end, or for a direction not handled here, the
    // result is S_FALSE with an empty variant.
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        int row;
        HRESULT hr = Resolve(start, &row);
        if (FAILED(hr)) return hr;
        std::vector<int> rows = host_->VisibleRows();
        int found = -1;
        if (row < 0) {
            if (direction == NAVDIR_FIRSTCHILD && !rows.empty()) found = rows.front();
            if (direction == NAVDIR_LASTCHILD && !rows.empty()) found = rows.back();
        } else {
            // Resolve has just found this row among the visible ones; the steps below count on
            // this second list holding it too.
            auto it = std::find(rows.begin(), rows.end(), row);
            if ((direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) && it + 1 < rows.end()) found = *(it + 1);
            if ((direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) && it != rows.begin()) found = *(it - 1);
        }
        if (found < 0) return S_FALSE;
        end->vt = VT_I4;
        end->lVal = found + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        VariantInit(hit);
        if (!host_) return CO_E_OBJNOTCONNECTED;
        POINT p = {x, y};
        // Where rectangles overlap, the first row in reading order wins. PtInRect leaves out the
        // right and bottom edges, so controls that merely touch do not compete for a point.
        for (int row : host_->VisibleRows()) {
            RECT r = host_->ScreenRectOf(row);
            if (PtInRect(&r, p)) {
                hit->vt = VT_I4;
                hit->lVal = row + 1;
                return S_OK;
            }
        }
        // No control was hit: a point inside the client area belongs to the client itself, and one
        // outside gives S_FALSE.
        RECT client;
        GetClientRect(host_->Window(), &client);
        MapWindowPoints(host_->Window(), HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
        if (!PtInRect(&client, p)) return S_FALSE;
        hit->vt = VT_I4;
        hit->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        int row;
        HRESULT hr = Resolve(child, &row);
        if (FAILED(hr)) return hr;
        // Asking ActionOf keeps this in step with get_accDefaultAction: only a control that names
        // an action can perform one.
        if (row < 0 || ActionOf(row).empty()) return DISP_E_MEMBERNOTFOUND;
        if (!IsWindowEnabled(host_->Window())) return E_ACCESSDENIED;
        // S_OK means that the action was requested, not that it has been carried out.
        host_->RequestDefaultAction(row);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The row a child id names: -1 for the client itself. Fails for a
    // control that is not shown now.
    HRESULT Resolve(const VARIANT& child, int* row) const {
        // Checked first, so a caller may use host_ without a test of its own once Resolve has
        // succeeded.
        if (!host_) return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4) return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF) {
            *row = -1;
            return S_OK;
        }
        // The list is fetched anew on each call because the visible controls change with the page;
        // an id a reader kept from an earlier page is refused here.
        std::vector<int> rows = host_->VisibleRows();
        int wanted = static_cast<int>(child.lVal) - 1;
        if (std::find(rows.begin(), rows.end(), wanted) == rows.end()) return E_INVALIDARG;
        *row = wanted;
        return S_OK;
    }

    // IsChild covers a child window, such as an edit box, that holds the focus in place of the
    // window. GetFocus sees only the calling thread's input queue, so the answer is meaningful on
    // the window's thread. Callers make sure first that host_ is set.
    bool HasKeyboardFocus() const {
        HWND focus = GetFocus();
        HWND hwnd = host_->Window();
        return focus && (focus == hwnd || IsChild(hwnd, focus));
    }

    // A check box offers the opposite of its present state. An empty result means no action, as
    // for the client and for other roles.
    std::wstring ActionOf(int row) const {
        if (row < 0) return {};
        switch (host_->RoleOf(row)) {
            case ROLE_SYSTEM_PUSHBUTTON: return kPress;
            case ROLE_SYSTEM_CHECKBUTTON: return host_->IsChecked(row) ? kUncheck : kCheck;
            default: return {};
        }
    }

    // Starts at one for the creator, so CreateAccessible returns the object without calling
    // AddRef.
    LONG references_ = 1;
    // Not owned; null once disconnected.
    AccessibleHost* host_;
};

}  // namespace

IAccessible* CreateAccessible(AccessibleHost* host) { return host ? new ClientAccessible(host) : nullptr; }

// The cast is valid only for objects made by CreateAccessible. The caller's reference stays and
// must still be released.
void DisconnectAccessible(IAccessible* object) {
    if (object) static_cast<ClientAccessible*>(object)->Disconnect();
}

LRESULT AccessibleResult(IAccessible* object, WPARAM wp) {
    using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    auto lresultFromObject = ProcAddress<LresultFromObjectFn>(Oleacc(), "LresultFromObject");
    if (!object || !lresultFromObject) return 0;
    LRESULT result = lresultFromObject(kIidAccessible, wp, object);
    // LresultFromObject reports failure as a negative HRESULT, which must not reach the reader as
    // if it were an object handle.
    return result < 0 ? 0 : result;
}

// Uses the same ids as the object, so a reader can pass the id from the event straight back: row 2
// is announced as child 3, a negative row as the client.
void NotifyAccessible(HWND hwnd, DWORD event, int row) {
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, row < 0 ? CHILDID_SELF : row + 1);
}

namespace {

// uiautomationcore's notifications, as UIAutomationCoreApi.h declares them;
// the provider is taken as a plain IUnknown, which is all this code needs.
using HostProviderFn = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationFn = HRESULT(WINAPI*)(IUnknown*, int kind, int processing, BSTR text, BSTR activity);
constexpr int kNotificationKindActionCompleted = 2;
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingImportantAll = 0;

struct UiAutomation {
    HostProviderFn hostProvider = nullptr;
    RaiseNotificationFn raiseNotification = nullptr;
};

// Looked up once. The library is loaded only to be asked: where it lacks
// the notifications (Windows 7, Wine 8) nothing more of it is used.
const UiAutomation& UiAutomationCore() {
    static const UiAutomation found = [] {
        UiAutomation u;
        static HMODULE module = LoadSystemLibrary(L"uiautomationcore.dll").release();  // for the process's life
        if (!module) return u;
        u.raiseNotification = ProcAddress<RaiseNotificationFn>(module, "UiaRaiseNotificationEvent");
        u.hostProvider = ProcAddress<HostProviderFn>(module, "UiaHostProviderFromHwnd");
        if (!u.raiseNotification || !u.hostProvider) u = {};
        return u;
    }();
    return found;
}

}  // namespace

void AnnounceByUiAutomation(HWND hwnd, const std::wstring& text, Announcement kind) {
    const UiAutomation& uia = UiAutomationCore();
    if (!uia.raiseNotification || !hwnd || text.empty()) return;
    IUnknown* provider = nullptr;
    if (FAILED(uia.hostProvider(hwnd, &provider)) || !provider) return;
    BSTR words = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    const std::wstring id = kind == Announcement::Completed ? L"HelanSetup.Completed" : L"HelanSetup.Notice";
    BSTR activity = SysAllocStringLen(id.data(), static_cast<UINT>(id.size()));
    if (words && activity)
        uia.raiseNotification(provider,
                              kind == Announcement::Completed ? kNotificationKindActionCompleted : kNotificationKindOther,
                              kNotificationProcessingImportantAll, words, activity);
    SysFreeString(words);
    SysFreeString(activity);
    provider->Release();
}

}  // namespace ui
